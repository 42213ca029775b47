#pragma once
#include <functional>

class QWidget;

namespace tv::shell {
struct Session;
}

namespace tv::ui {

// What a screen's help button does: gbldocid := the screen's page number,
// then the help viewer opens over the screen (no backdrop). The viewer is
// installed by the help subsystem; until it is, the button does nothing.
using HelpViewer = std::function<void(shell::Session& s, QWidget* parent)>;
void setHelpViewer(HelpViewer viewer);
bool hasHelpViewer();
void openHelp(shell::Session& s, int docid, QWidget* parent);

} // namespace tv::ui
