// SPDX-License-Identifier: MIT
#pragma once

// Lowers the calling thread's scheduling priority a few steps below the rest of the program,
// without taking it to idle-only scheduling (which a busy machine would starve).
void LowerCurrentThreadPriority();
