#pragma once

#include <QString>

#include <functional>

class ZuPDFSignTemplateManager;
class ZuPDFStampTemplateManager;
class ZuPDFWatermarkTemplateManager;

// Registers the stamp and sign templates with the ribbon's template buttons, the stamp tool
// with the tool manager, and the saving of changed template files when the application
// quits. |p_appDataFilePath| gives the full path of a file in the application-data folder.
void ZuInstallTemplateParts(
    const std::function<QString(const QString& p_relative)>& p_appDataFilePath);

namespace ZuTemplateParts {
// Created on first use; null before ZuInstallTemplateParts().
ZuPDFStampTemplateManager* stampTemplateManager();
ZuPDFSignTemplateManager* signTemplateManager();
ZuPDFWatermarkTemplateManager* watermarkTemplateManager();
// Saves the changed template files and deletes the managers (at shut-down, and in tests).
void releaseManagers();
}  // namespace ZuTemplateParts
