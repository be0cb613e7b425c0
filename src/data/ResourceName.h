// The game's names from master data and replies pass the engine's one safe-name check.
#pragma once

#include "engine/io/ResourceName.h"

using eng::IsSafeResourceName;
using eng::kMaxResourceNameBytes;
