#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# Draws the menu icon of the name draw (64 x 64): a pale-yellow list card on
# the main window's dark blue, with a green winner's star. The number draw's
# menu icon is its window icon. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert -size 64x64 xc:none \
  -fill '#0000C0' -draw 'roundrectangle 1,1 62,62 12,12' \
  -fill '#FFFFC0' -stroke '#FFFFFF' -strokewidth 1 -draw 'roundrectangle 12,10 46,54 4,4' \
  -stroke '#0000FF' -strokewidth 3 \
  -draw 'line 18,20 40,20' -draw 'line 18,30 40,30' -draw 'line 18,40 34,40' \
  -stroke '#006000' -strokewidth 1 -fill '#00E000' \
  -draw 'polygon 50,30 53.5,39 63,39 55.5,45 58.5,55 50,49 41.5,55 44.5,45 37,39 46.5,39' \
  PNG32:desktop/names.png
