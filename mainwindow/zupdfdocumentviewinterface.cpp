/*
 * Defines the destructor that lets implementations be deleted through this interface.
 */
#include "mainwindow/zupdfdocumentviewinterface.h"

ZuPDFDocumentViewInterface::~ZuPDFDocumentViewInterface() = default;
