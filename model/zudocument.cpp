/*
 * Pairs reported changes with undo entries made in the same event loop turn. setModified(true) and
 * noteHistoryRecorded() may come in either order. What stays unclaimed when the queued
 * settleChanges() runs counts as outside the history until setModified(false).
 */
#include "model/zudocument.h"

#include <QMetaObject>

ZuDocument::ZuDocument() : QObject(nullptr) {}

ZuDocument::~ZuDocument() = default;

void ZuDocument::setModified(bool p_modified) {
  if (!p_modified) {
    m_changedOutsideHistory = false;
    m_unclaimedChange = false;
    m_historyRecordedThisTurn = false;
  } else if (!m_historyRecordedThisTurn) {
    // A report that follows the push of its own entry in the same turn is the history's.
    m_unclaimedChange = true;
    queueSettling();
  }
  storeModified(p_modified);
}

void ZuDocument::storeModified(bool p_modified) {
  if (m_modified == p_modified)
    return;
  m_modified = p_modified;
  emit sModifiedChanged(*this, p_modified);
}

void ZuDocument::noteHistoryRecorded() {
  // One entry claims all reports since the last settling.
  m_unclaimedChange = false;
  m_historyRecordedThisTurn = true;
  queueSettling();
}

void ZuDocument::noteHistoryAtSavedPoint() {
  // A report still unclaimed must count before the test, or the flag would be cleared despite it.
  settleChanges();
  if (!m_changedOutsideHistory)
    storeModified(false);
}

bool ZuDocument::hasChangesOutsideHistory() {
  settleChanges();
  return m_changedOutsideHistory;
}

void ZuDocument::settleChanges() {
  if (m_unclaimedChange)
    m_changedOutsideHistory = true;
  m_unclaimedChange = false;
  m_historyRecordedThisTurn = false;
}

void ZuDocument::queueSettling() {
  if (m_settlingQueued)
    return;
  m_settlingQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this]() {
        // Reset so that later changes can queue another settling.
        m_settlingQueued = false;
        settleChanges();
      },
      Qt::QueuedConnection);
}
