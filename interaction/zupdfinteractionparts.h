#pragma once

// Puts the tool manager, the interaction manager and the comment pop-up manager of this
// folder into every document view made from now on, and lets the annotation undo commands
// reach the view through its interaction manager. Called once at start-up.
void ZuInstallInteractionParts();
