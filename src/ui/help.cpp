/*
 * Keeps one viewer for the whole program, which openHelp() runs when set.
 */
#include "ui/help.h"

#include "session/session.h"

namespace tv::ui {

namespace {
HelpViewer& viewer()
{
    static HelpViewer v;
    return v;
}
} // namespace

void setHelpViewer(HelpViewer v) { viewer() = std::move(v); }

bool hasHelpViewer() { return static_cast<bool>(viewer()); }

void openHelp(shell::Session& s, int docid, QWidget* parent)
{
    // Set first, because the viewer is not passed the number.
    s.g.gbldocid = docid;
    if (viewer())
        viewer()(s, parent);
}

} // namespace tv::ui
