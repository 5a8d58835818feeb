#pragma once

#include <QByteArray>
#include <QString>

// A small PDF of p_pageCount pages whose content streams are stored uncompressed and repeat
// the same drawing many times, and with one object that nothing refers to, so that qpdf can
// make the file smaller even without compressing.
QByteArray makeTestPdf(int p_pageCount);

// Writes makeTestPdf(p_pageCount) to p_path; false when the file can't be written.
bool writeTestPdf(const QString& p_path, int p_pageCount);
