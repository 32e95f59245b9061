#pragma once
// The one entry point every fuzz target defines, as libFuzzer calls it. Without libFuzzer the
// same targets are built with ReplayMain.cpp, which feeds them the files of their corpus.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
