# A link graph for the test link_layers_catches: cmake/CheckLinkLayers.cmake must name the
# path by which a model library reaches Qt Widgets two steps down, and the path by which a
# program reaches a widget library, and must leave alone the model library that links
# Qt Print Support.
set(links_quillane_text "quillane_common;Qt6::Gui")
set(links_quillane_document "quillane_common;quillane_text;quillane_shared")
set(links_quillane_shared "quillane_common;Qt6::Widgets")
set(links_quillane_print "quillane_common;quillane_text;Qt6::PrintSupport")
set(links_quillane_dialogs "quillane_common;quillane_print;Qt6::Widgets")
set(links_tool "quillane_common;quillane_print;quillane_dialogs")
set(links_quillane_common "")
set(model_libraries "quillane_text;quillane_document;quillane_shared;quillane_print")
set(widget_libraries "quillane_dialogs")
set(model_programs "tool")
