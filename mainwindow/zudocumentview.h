#pragma once

#include <QWidget>

#include "commands/framework/zucommandmanager.h"

class ZuDocument;

// Base of every document tab: owns its document and its own command manager below the root
// manager, and is active while it is the main window's current view. Only the active view's
// manager is enabled, so only its commands are found by id from the root.
class ZuDocumentView : public QWidget {
  Q_OBJECT

 public:
  // Takes ownership of p_document (may be null). The view's manager becomes a child of
  // p_parentCommandManager.
  ZuDocumentView(QWidget* p_parent,
                 ZuDocument* p_document,
                 ZuCommandManager* p_parentCommandManager);
  // Deletes the document first, then the command manager, then the widget.
  ~ZuDocumentView() override;

  ZuDocument* document() const { return m_document; }
  ZuCommandManager* commandManager() { return &m_commandManager; }
  bool isActive() const { return m_active; }
  // Keeps the command manager's enabled flag equal to the active flag and calls
  // onActivated / onDeactivated; an unchanged value does nothing.
  void setActive(bool p_active);

  virtual void onActivated();
  virtual void onDeactivated();
  // Called once by the command that created the view, right after the main widget took it.
  virtual void afterFirstShown();
  // Ends editing still in progress so that the document is complete before saving or closing.
  virtual void finishPendingEditing();
  // The text naming the document in titles and prompts: file name or full path, with the
  // modified mark and the read-only mark as asked.
  virtual QString titleText(bool p_fullPath, bool p_modifiedMark, bool p_readOnlyMark) const = 0;
  virtual void setFullScreenMode(bool p_on);

  // Whether the view's tab was closed: the view is deleted soon, and what was opened or is
  // running for its document ends now (sClosed), not at the deletion.
  bool isClosed() const { return m_closed; }
  // Marks the view closed and emits sClosed, once.
  void markClosed();

 signals:
  void sClosed();

 private:
  ZuDocument* m_document = nullptr;
  ZuCommandManager m_commandManager;
  bool m_active = false;
  bool m_closed = false;
};
