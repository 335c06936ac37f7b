#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets and by the replay program that runs their inputs in the
// normal builds.

// The readers lay text out with Qt's font machinery, which needs a GUI application; one
// on the offscreen platform is made once per process; it prints only critical messages.
void ensureGuiApplication();

// The input as a byte buffer (a deep copy, so the reader may keep it).
QByteArray inputBytes(const std::uint8_t *data, std::size_t size);

// A broken promise of a reader: prints the condition and aborts, which the fuzzer
// reports as a crash and keeps the input.
[[noreturn]] void fuzzCheckFailed(const char *condition, const char *file, int line);

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : fuzzCheckFailed(#condition, __FILE__, __LINE__))

// Every fuzz target defines these two (the libFuzzer entry points).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
