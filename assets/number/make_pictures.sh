#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

# Draws the number window's pictures with ImageMagick: run it from anywhere, it
# writes background.jpg (450 x 360) and icon.png (64 x 64) beside itself.
# The background is light at the top, where the blue caption and the text box
# sit, and a dark stage in the middle, where the pale yellow number appears and
# the coloured dots of the draw must still stand out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# Bunting: a string sagging across the top with small pennants hanging from it.
bunting() {
    awk 'BEGIN {
        n = 15; split("#e4572e #f3a712 #29a19c #a23b72 #3b8ea5", c, " ");
        printf "stroke #8a6a4a stroke-width 1.5 fill none ";
        printf "path \x27M -5,6 Q 225,52 455,6\x27 ";
        for (i = 0; i < n; ++i) {
            t = (i + 0.5) / n; x = -5 + 460 * t;
            y = (1 - t) * (1 - t) * 6 + 2 * (1 - t) * t * 52 + t * t * 6;
            printf "stroke none fill %s polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f ",
                c[i % 5 + 1], x - 9, y, x + 9, y, x, y + 20;
        }
    }'
}

# Confetti kept to the margins: the corners of the light band and the strip
# below the stage, away from the caption, the text box and the buttons.
confetti() {
    awk 'BEGIN {
        srand(11); split("#e4572e #f3a712 #29a19c #a23b72 #3b8ea5 #e9c46a", c, " ");
        placed = 0;
        while (placed < 38) {
            x = 6 + rand() * 438; y = 60 + rand() * 292;
            inBand = (y < 96);
            inLeft = (x < 90 && y > 100 && y < 300 && !(y > 196 && y < 252));
            inFoot = (y > 306 && (x < 190 || x > 270));
            if (!(inBand || inLeft || inFoot)) continue;
            ++placed;
            col = c[int(rand() * 6) + 1];
            if (rand() < 0.5)
                printf "fill %s circle %.1f,%.1f %.1f,%.1f ", col, x, y, x + 2.2, y;
            else
                printf "fill %s push graphic-context translate %.1f,%.1f rotate %d "\
                       "rectangle -4,-1.6 4,1.6 pop graphic-context ",
                       col, x, y, int(rand() * 180);
        }
    }'
}

# Small four-pointed sparkles on the stage, near its edges only.
sparkles() {
    for p in "118,170" "420,172" "122,282" "416,280" "268,160"; do
        x=${p%,*}; y=${p#*,}
        printf "fill #f1d98a polygon %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d %d,%d " \
            "$x" $((y - 6)) $((x + 1)) $((y - 1)) $((x + 6)) "$y" $((x + 1)) $((y + 1)) \
            "$x" $((y + 6)) $((x - 1)) $((y + 1)) $((x - 6)) "$y" $((x - 1)) $((y - 1))
    done
}

convert -size 450x360 gradient:'#fff4e2-#f7cf9f' \
    \( -size 340x148 xc:none -fill '#1d2450' -draw 'roundrectangle 0,0 339,147 20,20' \
       \( -size 340x148 gradient:'#55639f-#3b4682' \) -compose SrcIn -composite \) \
    -geometry +98+150 -compose Over -composite \
    -fill none -stroke '#e2b653' -strokewidth 2 -draw 'roundrectangle 98,150 437,297 20,20' \
    -stroke none -draw "$(sparkles)" \
    -draw "$(bunting)" -draw "$(confetti)" \
    -quality 92 -sampling-factor 1x1 background.jpg

convert -size 64x64 xc:none \
    -fill '#2e3a7a' -stroke '#e2b653' -strokewidth 3 -draw 'roundrectangle 3,3 60,60 12,12' \
    -stroke none -fill '#e4572e' -draw 'polygon 8,9 18,9 13,19' \
    -fill '#29a19c' -draw 'polygon 46,9 56,9 51,19' \
    -fill '#f3a712' -draw 'circle 14,50 16,50' -fill '#a23b72' -draw 'circle 51,51 53,51' \
    -font Liberation-Sans-Bold -pointsize 40 -fill '#fff2b3' -gravity center \
    -annotate +0+3 '7' \
    -colors 256 PNG8:icon.png
