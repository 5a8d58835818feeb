#pragma once

// Registers the side panels with the document view: every view then makes its pages,
// bookmarks, comments, links and digital signatures tabs from here, and the page insert command
// asks through the pages dialog. Called once at start-up.
void ZuInstallSidePanels();
