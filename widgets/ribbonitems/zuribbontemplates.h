#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class ZuCommandArguments;

// The kinds of stamp and watermark templates, as their files hold them.
namespace ZuTemplateKind {
enum : int {
  BuiltIn = 0,
  User = 1,
};
}

// The kinds of sign templates, as their files hold them.
namespace ZuSignTemplateKind {
enum : int {
  Image = 0,
  Text = 1,
  Vector = 2,
};
}

// One template as the template buttons list it.
struct ZuRibbonTemplateEntry {
  QString name;
  // Sign: a ZuSignTemplateKind. Stamp and watermark: a ZuTemplateKind.
  int kind = 0;
};

// The template managers as the sign, stamp and watermark buttons see them. The templates
// subsystem registers its own at start-up; until it does, every list is empty.
class ZuRibbonTemplateProvider {
 public:
  enum Family { Sign = 0, Stamp = 1, Watermark = 2 };

  virtual ~ZuRibbonTemplateProvider();

  virtual QList<ZuRibbonTemplateEntry> templates(Family p_family) const = 0;
  // Sign: any template of that name; stamp and watermark: a user template of that name.
  virtual bool containsDeletable(Family p_family, const QString& p_name) const = 0;
  virtual bool containsTemplate(Family p_family, const QString& p_name) const = 0;
  // Removes the (last user) template of that name.
  virtual void deleteTemplate(Family p_family, const QString& p_name) = 0;
  // Removes every sign template, or every user stamp or watermark template.
  virtual void deleteAllTemplates(Family p_family) = 0;
  // The stamp rendered at the scale on white, for the entry's tool tip; null when unknown.
  virtual QImage stampImage(const QString& p_name, double p_scale) const = 0;
  virtual void setCurrentStampTemplate(const QString& p_name) = 0;
  // Runs the sign or stamp template editor's creation dialog.
  virtual void execCreateDialog(Family p_family, QWidget* p_parent) = 0;
  // Whether execCreateDialog() has a dialog for the family; "New" shows disabled otherwise.
  virtual bool canCreate(Family) const { return true; }
  // The watermark text document of the active PDF document, as a reference (0: none), and the
  // text of its first block.
  virtual quint64 currentWatermark() const = 0;
  virtual QString watermarkFirstBlockText(quint64 p_watermark) const = 0;
  // False when the name is empty or exists.
  virtual bool addWatermarkUserTemplate(const QString& p_name, quint64 p_watermark) = 0;

  // The registered provider, or null.
  static ZuRibbonTemplateProvider* instance();
  static void setInstance(std::shared_ptr<ZuRibbonTemplateProvider> p_provider);
};

// The argument records of the commands that ribbon items and menus run with arguments; the
// commands subsystem registers the factories of its records at start-up. An item whose
// factory is missing runs nothing.
class ZuRibbonCommandArguments {
 public:
  using NameFactory = std::function<std::unique_ptr<ZuCommandArguments>(const QString& p_name)>;
  using FlagFactory = std::function<std::unique_ptr<ZuCommandArguments>(bool p_on)>;

  // ZuAddSignTemplateToDocumentCommand::Arguments with the template name.
  static NameFactory signTemplate;
  // ZuAddEditDocumentWideTextEditCommand::Arguments with the watermark template name.
  static NameFactory watermarkTemplate;
  // ZuActivateToolCommand::Arguments with the activation flag.
  static FlagFactory activateTool;
};
