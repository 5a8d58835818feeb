#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantHash>

// What a command acts on: the main widget, a document view or a single view carry this as a
// second base; a command checks the kind it needs with a downcast.
class ZuCommandContext {
 public:
  virtual ~ZuCommandContext();
};

// Base of every command's nested Arguments record.
class ZuCommandArguments {
 public:
  virtual ~ZuCommandArguments();
};

// Base of every command's nested Results record.
class ZuCommandResults {
 public:
  virtual ~ZuCommandResults();
};

// Result codes of a command run, shared by every caller.
namespace ZuCommandResult {
enum : int {
  Done = 0,
  NothingToDoOrFailed = 1,
  NotFound = 2,
  WrongArguments = 3,
  WrongContext = 4,
  WrongResults = 5,
};
}

// A user action with a fixed id, run against one context through the command-manager tree.
// Its enabled and checked flags and its command data are mirrored into every bound action.
class ZuCommand : public QObject {
  Q_OBJECT

 public:
  ZuCommand(int p_id, ZuCommandContext* p_context);
  ~ZuCommand() override;

  // Runs prepare, exec and finish with the given records stored in the command, and returns
  // exec's code. The records are only set during the run.
  int run(ZuCommandArguments* p_arguments, ZuCommandResults* p_results);

  int id() const { return m_id; }
  ZuCommandContext* context() const { return m_context; }
  ZuCommandArguments* arguments() const { return m_arguments; }
  ZuCommandResults* results() const { return m_results; }

  bool isEnabled() const { return m_enabled; }
  bool isChecked() const { return m_checked; }
  const QVariantHash& customData() const { return m_customData; }

  void setEnabled(bool p_on);
  void setChecked(bool p_on);
  void setCustomData(const QVariantHash& p_data);
  void setCustomDataValue(const QString& p_key, const QVariant& p_value);

  // True when both tables hold the same keys with values of the same type that compare equal.
  static bool sameData(const QVariantHash& p_a, const QVariantHash& p_b);

  // Reads a command-data value only when the key is present and holds a valid variant of
  // exactly the type T; otherwise p_value is left as it is and false is returned.
  template <typename T>
  static bool readDataValue(const QVariantHash& p_data, const QString& p_key, T* p_value) {
    const auto it = p_data.constFind(p_key);
    if (it == p_data.constEnd() || !it->isValid() || it->userType() != qMetaTypeId<T>())
      return false;
    *p_value = it->value<T>();
    return true;
  }
  // Reads an unsigned 64-bit reference carried as UInt or ULongLong (for example a font face).
  static bool readDataReference(const QVariantHash& p_data, const QString& p_key, quint64* p_value);

 signals:
  void sEnabledChanged(ZuCommand* p_command, bool p_on);
  void sCheckedChanged(ZuCommand* p_command, bool p_on);
  void sCustomDataChanged(ZuCommand* p_command);

 protected:
  virtual void prepare(ZuCommandArguments* p_arguments, ZuCommandResults* p_results);
  virtual int exec();
  virtual void finish();

  // The context as the kind a command needs, or null.
  template <typename T>
  T* contextAs() const {
    return dynamic_cast<T*>(m_context);
  }
  // The argument record as the command's own kind. p_ok is false when a record of another
  // kind was passed; a missing record gives null with p_ok true.
  template <typename T>
  T* argumentsAs(bool* p_ok) const {
    T* typed = dynamic_cast<T*>(m_arguments);
    *p_ok = m_arguments == nullptr || typed != nullptr;
    return typed;
  }
  template <typename T>
  T* resultsAs() const {
    return dynamic_cast<T*>(m_results);
  }

 private:
  const int m_id;
  ZuCommandContext* const m_context;
  ZuCommandArguments* m_arguments = nullptr;
  ZuCommandResults* m_results = nullptr;
  bool m_enabled = true;
  bool m_checked = false;
  QVariantHash m_customData;
};
