#pragma once
// Resource identifiers shared by the program's resource script and the
// window code. Plain macros: the resource compiler reads this file too.

// The application icon.
#define KANDILOR_ICON_ID 1
