#include "commands/framework/zucommand.h"

#include "commands/framework/zucommandaction.h"

ZuCommandContext::~ZuCommandContext() = default;
ZuCommandArguments::~ZuCommandArguments() = default;
ZuCommandResults::~ZuCommandResults() = default;

namespace {
void registerCommandMetaTypes() {
  static const bool registered = [] {
    qRegisterMetaType<ZuCommand*>("ZuCommand*");
    qRegisterMetaType<ZuCommandAction*>("ZuCommandAction*");
    return true;
  }();
  Q_UNUSED(registered);
}

// Qt's variant comparison converts between types (1 equals 1.0); command readers look at the
// exact type, so a change of type counts as a change of value.
bool sameValue(const QVariant& p_a, const QVariant& p_b) {
  return p_a.userType() == p_b.userType() && p_a == p_b;
}
}  // namespace

bool ZuCommand::sameData(const QVariantHash& p_a, const QVariantHash& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (auto it = p_a.constBegin(); it != p_a.constEnd(); ++it) {
    const auto other = p_b.constFind(it.key());
    if (other == p_b.constEnd() || !sameValue(*it, *other))
      return false;
  }
  return true;
}

ZuCommand::ZuCommand(int p_id, ZuCommandContext* p_context)
    : QObject(nullptr), m_id(p_id), m_context(p_context) {
  // Queued connections of the change signals carry these pointer types.
  registerCommandMetaTypes();
}

ZuCommand::~ZuCommand() = default;

int ZuCommand::run(ZuCommandArguments* p_arguments, ZuCommandResults* p_results) {
  // A command may run itself again by id while it works (for example from a nested event
  // loop); the outer run gets its own records back afterwards.
  ZuCommandArguments* const outerArguments = m_arguments;
  ZuCommandResults* const outerResults = m_results;
  m_arguments = p_arguments;
  m_results = p_results;
  prepare(p_arguments, p_results);
  const int code = exec();
  finish();
  m_arguments = outerArguments;
  m_results = outerResults;
  return code;
}

void ZuCommand::setEnabled(bool p_on) {
  if (m_enabled == p_on)
    return;
  m_enabled = p_on;
  emit sEnabledChanged(this, p_on);
}

void ZuCommand::setChecked(bool p_on) {
  if (m_checked == p_on)
    return;
  m_checked = p_on;
  emit sCheckedChanged(this, p_on);
}

void ZuCommand::setCustomData(const QVariantHash& p_data) {
  if (sameData(m_customData, p_data))
    return;
  m_customData = p_data;
  emit sCustomDataChanged(this);
}

void ZuCommand::setCustomDataValue(const QString& p_key, const QVariant& p_value) {
  if (p_key.isEmpty())
    return;
  const auto it = m_customData.constFind(p_key);
  if (it != m_customData.constEnd() && sameValue(*it, p_value))
    return;
  m_customData.insert(p_key, p_value);
  emit sCustomDataChanged(this);
}

bool ZuCommand::readDataReference(const QVariantHash& p_data,
                                  const QString& p_key,
                                  quint64* p_value) {
  const auto it = p_data.constFind(p_key);
  if (it == p_data.constEnd() || !it->isValid())
    return false;
  if (it->userType() == QMetaType::UInt) {
    *p_value = it->toUInt();
    return true;
  }
  if (it->userType() == QMetaType::ULongLong) {
    *p_value = it->toULongLong();
    return true;
  }
  return false;
}

void ZuCommand::prepare(ZuCommandArguments*, ZuCommandResults*) {}

int ZuCommand::exec() {
  return ZuCommandResult::Done;
}

void ZuCommand::finish() {}
