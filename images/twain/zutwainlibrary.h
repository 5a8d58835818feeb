#pragma once

#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include <functional>

#include "images/twain/zutwaindriver.h"

class QWidget;

// One open scanner: the driver interface and the open source, which acquisitions use.
class ZuTWAINSession : public QObject {
 public:
  ZuTWAINSession(ZuTwainHandle p_interface, ZuTwainHandle p_source)
      : interfaceHandle(p_interface), sourceHandle(p_source) {}

  ZuTwainHandle interfaceHandle;
  ZuTwainHandle sourceHandle;
};

// The one object per process through which a program opens a scanner: it starts the driver,
// lets the user choose the scanner, opens it and hands it out as a session, and closes it
// all again. Creating it calls no driver operation.
class ZuTWAINLibrary : public QObject {
  Q_OBJECT

 public:
  enum OpenResult {
    Opened = 0,
    AlreadyOpen = 1,
    NoDriver = 2,
    DriverStartFailed = 3,
    NoDevice = 4,
    SelectionFailed = 5,
    ChoiceCancelled = 6,
    OpenFailed = 7,
  };

  static ZuTWAINLibrary* instance();
  ~ZuTWAINLibrary() override;

  // The new session, null on failure; *p_code gets one of OpenResult.
  QWeakPointer<ZuTWAINSession> openSession(int* p_code);
  // The name of the chosen device; *p_code is 0, 4, 5 or 6.
  QString selectDevice(int* p_code);
  void closeSession();
  void closeSessionNow();
  QSharedPointer<ZuTWAINSession> session() const { return m_session; }

  // The parent of the device-choice box (fallback: no parent).
  std::function<QWidget*()> choiceParent;

  // The user-facing text of an open result; empty for Opened and ChoiceCancelled.
  static QString openResultText(int p_code);

 private:
  ZuTWAINLibrary() = default;
  QSharedPointer<ZuTWAINSession> m_session;
};

// The scanned page of a packed device-independent bitmap; null when the handle is null or
// the bitmap cannot be read (unknown header, compression or bit count, cut short, too large).
QImage dibToQImage(ZuTwainHandle p_bitmap);
// The same from the bitmap's bytes.
QImage dibBytesToQImage(const uint8_t* p_data, int p_size);
