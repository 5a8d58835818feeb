// The document view of the typing benchmarks (not run by ctest): a PDF written to a temporary
// folder, opened with the form-field layer and shown in a view of its own.

#pragma once

#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "commands/framework/zucommandmanager.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "model/zupdfdocument.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace benchutil {

class ShownFormView {
 public:
  ShownFormView(const std::string& p_pdf, const QString& p_name, const QSize& p_size) {
    const QString path = QDir(m_dir.path()).filePath(p_name);
    testpdf::WriteFile(path.toStdString(), p_pdf);
    form = new ZuPDFDocumentViewFormField;
    document = new ZuPDFDocument(path, QString(), form);
    view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
    view->resize(p_size);
    view->show();
    (void)QTest::qWaitForWindowExposed(view.get());
    view->afterFirstShown();
    QTest::qWait(200);
    single = view->activeSingleView();
  }

  ZuPDFDocumentViewFormField* form = nullptr;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFDocumentView> view;
  ZuPDFDocumentSingleView* single = nullptr;

 private:
  QTemporaryDir m_dir;
  ZuCommandManager m_root{nullptr};
};

}  // namespace benchutil
