#pragma once

// Registers the side panels with the document view: every view then makes its comments,
// links and digital signatures tabs from here. Called once at start-up.
void ZuInstallSidePanels();
