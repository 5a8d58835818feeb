#pragma once

#include <QVariantHash>
#include <QVector>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandmanager.h"

// A command that records every run: how often it ran, the data it ran with, its checked state.
class RecordingCommand : public ZuCommand {
 public:
  explicit RecordingCommand(int p_id) : ZuCommand(p_id, nullptr) {}

  int runs = 0;
  QVector<QVariantHash> data;
  QVector<bool> checked;

  QVariantHash lastData() const { return data.isEmpty() ? QVariantHash() : data.last(); }
  QVariant last(const QString& p_key) const { return lastData().value(p_key); }

 protected:
  int exec() override {
    ++runs;
    data.append(customData());
    checked.append(isChecked());
    return ZuCommandResult::Done;
  }
};

// A root manager with recording commands registered for the ids.
struct RecordingManager {
  ZuCommandManager manager;

  RecordingCommand* add(int p_id) {
    auto* command = new RecordingCommand(p_id);
    manager.registerCommand(command);
    return command;
  }
  RecordingCommand* get(int p_id) const {
    return static_cast<RecordingCommand*>(manager.findCommand(p_id));
  }
  // Publishes command data as a view would: pushed into every action of the id.
  void push(int p_id, const QVariantHash& p_data) { manager.setCommandCustomData(p_id, p_data); }
};
