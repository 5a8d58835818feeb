#pragma once

#include <QObject>

// Base of the documents that document tabs hold: a QObject with the modified flag.
//
// The flag is the one answer to "changed since the last save" that the title, the close and
// quit questions, the unsaved-changes copies and the Save command read. Changes come from two
// places: edits that an undo history records, and edits that no history holds (a typed field
// value, an applied action, a new document). An undo or redo back to the history's saved
// point can only mean "as the file" when no edit of the second kind was made since the save.
class ZuDocument : public QObject {
  Q_OBJECT

 public:
  ZuDocument();
  ~ZuDocument() override;

  bool isModified() const { return m_modified; }
  // True: a change was made (until the history claims it, it counts as one that no history
  // holds). False: the document is as its file, as after a save; nothing is left unclaimed.
  // Emits sModifiedChanged only when the flag changes.
  void setModified(bool p_modified);

  // The undo history took an entry for the changes made in this turn of the event loop (the
  // edit reports its change just before or just after the push), or ran an undo or redo step:
  // those changes are the history's.
  void noteHistoryRecorded();
  // The history stands at the place that matches the file: the flag goes unless a change
  // outside the history was made since the save.
  void noteHistoryAtSavedPoint();
  // Whether a change that no undo step can take back was made since the last save.
  bool hasChangesOutsideHistory();
  // Ends the turn early: changes still unclaimed now were made outside the history. Called
  // before an undo or redo step, whose own changes must not claim them.
  void settleChanges();

 signals:
  // Normalized as "sModifiedChanged(ZuDocument,bool)": receivers below the model (the tab
  // buttons) connect to it by name.
  void sModifiedChanged(const ZuDocument& p_document, bool p_modified);

 private:
  void storeModified(bool p_modified);
  void queueSettling();

  bool m_modified = false;
  bool m_changedOutsideHistory = false;
  bool m_unclaimedChange = false;
  bool m_historyRecordedThisTurn = false;
  bool m_settlingQueued = false;
};
