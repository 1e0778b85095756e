// The windowed host: an SDL window showing the shown page, the keyboard, and
// the speaker as a square wave through the sound card.
#pragma once

#include "platform/host_control.h"

const WindowBackend* window_backend();
