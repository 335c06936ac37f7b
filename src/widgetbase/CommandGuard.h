#pragma once

#include <exception>
#include <utility>

#include "widgetbase/QuillaneApplication.h"

// Wraps a command handler so that an error it raises reaches the user through the
// default error report and the program runs on. Commands are connected through this
// rather than letting exceptions unwind through Qt's event dispatch, which is not built
// to be unwound.
template <typename Object, typename... Args>
auto guarded(Object *object, void (Object::*handler)(Args...))
{
    return [object, handler](Args... args) {
        try {
            (object->*handler)(std::forward<Args>(args)...);
        } catch (const std::exception &error) {
            showDefaultErrorReport(error);
        }
    };
}

template <typename Function>
auto guarded(Function function)
{
    return [function]() {
        try {
            function();
        } catch (const std::exception &error) {
            showDefaultErrorReport(error);
        }
    };
}
