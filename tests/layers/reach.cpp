// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Includes one header of a layer, as named by the build; compiled only by the
// layering tests, to show which headers a library's users can reach.
#include REACHED_HEADER

int reachedHeaderCompiles()
{
    return 0;
}
