// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_BOX_H
#define TOOLKIT_BOX_H

namespace toolkit {

// A control's place and size in twips, from the top-left corner of the
// window's inner area.
struct Box
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

} // namespace toolkit

#endif
