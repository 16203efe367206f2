#pragma once

// Registers the pictures compiled into this static library; a linker keeps
// them only when something calls this once before they are used.
void InitResourceData();
