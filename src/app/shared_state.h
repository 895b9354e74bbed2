// The program's shared state (the settings record, the lock, the lists and their files, the
// site being opened, the visit count) as a fresh start has it. Tests start from it.
#pragma once

namespace orbeta {

void ResetSharedState();

}  // namespace orbeta
