#pragma once

#include <cstdint>

// Handle of an item of the element tree; 0 is no item.
using HTREEITEM = uint32_t;

// Parent to give when inserting an item at the top level.
constexpr HTREEITEM TVI_ROOT = UINT32_MAX;
