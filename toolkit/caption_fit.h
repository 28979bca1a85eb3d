// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_CAPTION_FIT_H
#define TOOLKIT_CAPTION_FIT_H

#include <QFont>
#include <QStringList>

#include <limits>

namespace toolkit {

class Button;
class Label;

// The Arabic faces installed here are wider than the sizes the windows give
// them leave room for. A text that would not fit its control in one line at
// the defined size gets the largest size, in half points, at which all of the
// texts do, so that nothing a person must read is cut; one that fits keeps
// its size. With a height, the line must fit that too. Never below the
// smallest readable size.
QFont fontToFit(const QFont &font, const QStringList &texts, double widthPixels,
                double heightPixels = std::numeric_limits<double>::infinity());

inline constexpr double SmallestFittedPoints = 8.0;

// Fits a button's font to every caption it shows in turn, inside its frame.
void fitButtonCaptions(Button &button, const QStringList &captions);

enum class FitTo { Width, WidthAndHeight };

// Sets a label's font to `font`, made smaller where the caption would not fit
// the label's width (and height, when asked) at its size.
void fitLabelCaption(Label &label, const QFont &font, const QString &caption,
                     FitTo fit = FitTo::Width);
// The same for the label's own font and caption.
void fitLabelCaption(Label &label, FitTo fit = FitTo::Width);
// The same, once the label is first shown (at once if it is on show): each
// size tried loads a face, which a label hidden at start need not cost the
// window's first frame. The label's caption and size must not change after.
void fitLabelCaptionWhenShown(Label &label, FitTo fit = FitTo::Width);

} // namespace toolkit

#endif
