/*
 * Builds the two-pane viewer from its design. Each Go button loads its own field's text into its
 * own pane, the window paints the shared backdrop, and every resize re-splits the width between
 * the panes.
 */
#include "companions/URLWindow.h"

#include "companions/model/PaneSplit.h"
#include "platform/paintBackdrop.h"

void URLWindow::Layout() { applyDesign(URLWindowDesign); }

void URLWindow::CreateControls() { CreateControls0(); }

void URLWindow::CreateControls0()
{
    const auto design = [](const char *name) { return URLWindowDesign.control(QString::fromLatin1(name)); };
    createControl<TextField>(design("FindText"));
    createControl<PushButton>(design("BackButton"));
    // Only the two Go buttons get actions; BackButton is created without one.
    auto &left = createControl<PushButton>(design("URLButton"));
    left.Action = [this](PushButton &button) { URLButton_Action(button); };
    createControl<HTMLViewer>(design("HTMLViewer1"));
    createControl<HTMLViewer>(design("HTMLViewer2"));
    createControl<TextField>(design("FindText2"));
    auto &right = createControl<PushButton>(design("URLButton1"));
    right.Action = [this](PushButton &button) { URLButton1_Action(button); };
}

void URLWindow::URLButton_Action(PushButton &) { HTMLViewer1().LoadURL(FindText().Text()); }

void URLWindow::URLButton1_Action(PushButton &) { HTMLViewer2().LoadURL(FindText2().Text()); }

void URLWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void URLWindow::Event_Resized()
{
    // splitPanes gives one width for both panes and the right pane's left edge; the left pane
    // stays pinned at 0.
    const PaneSplit split = splitPanes(Width());
    HTMLViewer1().setWidth(split.width);
    HTMLViewer2().setWidth(split.width);
    HTMLViewer1().setLeft(0);
    HTMLViewer2().setLeft(split.rightLeft);
}
