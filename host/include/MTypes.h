// Basic scalar types of the host API.
#pragma once
#include <MApiVersion.h>
#include <cstddef>
#include <cstdint>

using MCallbackId = std::uintptr_t;
using MUintPtrSz = std::uintptr_t;
