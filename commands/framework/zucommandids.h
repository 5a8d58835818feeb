#pragma once

#include <QString>
#include <QVector>

// The fixed ids of every command and of each of its variants. Ids are stored in user
// settings (pinned quick-access entries), so they never change.
namespace ZuCommandIds {

// Ranges: application commands (root manager, context ZuMainWidget), view commands (each
// single view's manager, context ZuPDFDocumentSingleView) and document commands (each
// document view's manager, context ZuPDFDocumentView).
constexpr int kApplicationFirst = 0;
constexpr int kApplicationLast = 1700;
constexpr int kViewFirst = 100000;
constexpr int kViewLast = 100708;
constexpr int kDocumentFirst = 200000;
constexpr int kDocumentLast = 204901;

enum class Kind { None, Application, View, Document };
// The kind of command an id belongs to, by its range.
constexpr Kind kindOf(int p_id) {
  if ((p_id >= kApplicationFirst && p_id <= kApplicationLast) || p_id == 900000)
    return Kind::Application;
  if (p_id >= kViewFirst && p_id <= kViewLast)
    return Kind::View;
  if (p_id >= kDocumentFirst && p_id <= kDocumentLast)
    return Kind::Document;
  return Kind::None;
}

// ---- Application commands ----
// ZuNewEmptyDocumentCommand
constexpr int NewEmptyDocument = 0;     // an A4 document at once
constexpr int NewEmptyDocumentAsk = 1;  // asks for title, page size and page count first
// ZuNewDocumentFromImagesCommand
constexpr int NewDocumentFromImageFiles = 10;
constexpr int NewDocumentFromScannedPages = 11;
// ZuOpenPDFDocumentsCommand
constexpr int OpenPDFDocumentsFromArguments = 100;
constexpr int OpenPDFDocumentsAsk = 101;
// ZuSavePDFDocumentCommand: 200 plus the variant 0 to 6.
constexpr int SavePDFDocumentBase = 200;
constexpr int SavePDFDocumentVariantCount = 7;
constexpr int savePDFDocument(int p_variant) {
  return SavePDFDocumentBase + p_variant;
}
// ZuCloseDocumentsCommand
constexpr int CloseCurrentDocument = 300;
constexpr int CloseAllDocuments = 301;
constexpr int CloseOtherDocuments = 302;
// ZuShowMagnifyWindowCommand, ZuGetMagnifyWindowCommand
constexpr int ShowMagnifyWindow = 400;
constexpr int HideMagnifyWindow = 401;
constexpr int GetMagnifyWindow = 402;
constexpr int EditSettings = 500;  // ZuEditSettingsCommand
constexpr int Quit = 600;          // ZuQuitCommand
// ZuPrintPDFDocumentsCommand
constexpr int PrintActiveDocument = 700;
constexpr int PrintDocumentView = 701;
// ZuMainSearchTextCommand
constexpr int MainSearchFocus = 800;
constexpr int MainSearchGetText = 801;
constexpr int MainSearchClear = 802;
constexpr int OpenHelpWebsite = 900;          // ZuOpenHelpWebsiteCommand
constexpr int OpenAboutDialog = 1000;         // ZuOpenAboutDialogCommand
constexpr int OpenSplitMergeTool = 1200;      // ZuOpenPDFSplitMergeToolCommand
constexpr int OpenFileSizeReduceTool = 1300;  // ZuOpenPDFFileSizeReduceToolCommand
// ZuExportPDFDocumentCommand: 1400 plus the format.
constexpr int ExportPDFDocumentBase = 1400;
enum ExportFormat {
  ExportDocx = 0,
  ExportRtf,
  ExportTxt,
  ExportXls,
  ExportPageImages,
  ExportExtractedImages,
  ExportFormatCount
};
constexpr int exportPDFDocument(int p_format) {
  return ExportPDFDocumentBase + p_format;
}
// ZuImportPDFDocumentCommand: 1500 plus the format.
constexpr int ImportPDFDocumentBase = 1500;
enum ImportFormat { ImportDocx = 0, ImportRtf, ImportTxt, ImportFormatCount };
constexpr int importPDFDocument(int p_format) {
  return ImportPDFDocumentBase + p_format;
}
constexpr int Updates = 1700;          // ZuUpdatesCommand
constexpr int FontInspector = 900000;  // ZuOpenFTFontInspector

// ---- View commands ----
// ZuSwitchViewModeCommand: 100000 plus the page layout 0 to 5.
constexpr int SwitchViewModeBase = 100000;
constexpr int ViewModeCount = 6;
enum ViewMode {
  SinglePageMode = 0,
  FloatingMode,
  MultiPageMode,
  FloatingMultiPageMode,
  MultiPageCoverMode,
  FloatingMultiPageCoverMode
};
constexpr int switchViewMode(int p_mode) {
  return SwitchViewModeBase + p_mode;
}
// ZuRotateViewCommand
constexpr int RotateViewLeft = 100100;
constexpr int RotateViewRight = 100101;
constexpr int RotateViewTo0 = 100102;
constexpr int RotateViewTo90 = 100103;
constexpr int RotateViewTo180 = 100104;
constexpr int RotateViewToMinus90 = 100105;
// ZuJumpToPageCommand
constexpr int JumpToFirstPage = 100200;
constexpr int JumpToPreviousPage = 100201;
constexpr int JumpToPage = 100202;  // the page in "page_nr"
constexpr int JumpToNextPage = 100203;
constexpr int JumpToLastPage = 100204;
// ZuStepViewHistoryCommand
constexpr int ViewHistoryBack = 100300;
constexpr int ViewHistoryForward = 100301;
// ZuScaleViewCommand
constexpr int ScaleViewSmaller = 100400;
constexpr int ScaleViewTo = 100401;  // the scale in "scale"
constexpr int ScaleViewLarger = 100402;
constexpr int ScaleViewToOne = 100403;
// ZuConstrainViewCommand: 100499 plus the mode 1 to 3.
constexpr int ConstrainViewBase = 100499;
enum ConstrainMode { ConstrainCompletePage = 1, ConstrainPageWidth = 2, ConstrainPageHeight = 3 };
constexpr int constrainView(int p_mode) {
  return ConstrainViewBase + p_mode;
}
// ZuScrollViewCommand
constexpr int ScrollViewDown = 100600;  // by 75
constexpr int ScrollViewUp = 100601;    // by -75
// ZuTextSelectToolbarCommand: 100700 plus the button 0 to 8 (0 to 6 apply markup kind 1
// to 7, 7 copies the selected text, 8 starts a bookmark).
constexpr int TextSelectToolbarBase = 100700;
constexpr int TextSelectToolbarButtonCount = 9;
constexpr int TextSelectToolbarCopy = 100707;
constexpr int TextSelectToolbarBookmark = 100708;
constexpr int textSelectToolbarMarkup(int p_markupKind) {
  return TextSelectToolbarBase + p_markupKind - 1;
}

// ---- Document commands ----
// ZuSplitViewCommand: 200000 plus the split mode 0 to 2.
constexpr int SplitViewBase = 200000;
constexpr int SplitViewNone = 200000;
constexpr int SplitViewHorizontal = 200001;
constexpr int SplitViewVertical = 200002;
// ZuActivateToolCommand: 200100 plus the tool number.
constexpr int ActivateToolBase = 200100;
constexpr int ActivateToolLast = 200142;
constexpr int activateTool(int p_toolNr) {
  return ActivateToolBase + p_toolNr;
}
constexpr int RulersVisible = 200200;                // ZuRulersVisibleCommand
constexpr int CopySelectedTextToClipboard = 200300;  // ZuCopySelectedTextToClipboardCommand
constexpr int SelectAllText = 200400;                // ZuSelectDeselectAllTextCommand
constexpr int DeselectAllText = 200401;
constexpr int CommentStrokeColor = 200500;     // ZuCommentStrokeColorCommand
constexpr int CommentOpacity = 200600;         // ZuCommentOpacityCommand
constexpr int CommentStrokeWidth = 200700;     // ZuCommentStrokeWidthCommand
constexpr int CommentFillColor = 200800;       // ZuCommentFillColorCommand
constexpr int CommentLineStartStyle = 200900;  // ZuCommentLineEndingStyleCommand
constexpr int CommentLineEndStyle = 200901;
constexpr int CommentStrokeDashPattern = 201000;  // ZuCommentStrokeDashPatternCommand
constexpr int CommentPopupTextFont = 201100;      // ZuCommentPopupTextFontCommand
constexpr int CommentPopupTextSize = 201200;      // ZuCommentPopupTextSizeCommand
// ZuCommentPopupTextStyleCommand: 201300 plus the style 0 bold, 1 italic, 2 underline,
// 3 strike out.
constexpr int CommentPopupTextStyleBase = 201300;
constexpr int CommentPopupTextStyleCount = 4;
constexpr int commentPopupTextStyle(int p_style) {
  return CommentPopupTextStyleBase + p_style;
}
constexpr int CommentPopupTextColor = 201400;  // ZuCommentPopupTextColorCommand
constexpr int CommentIcon = 201500;            // ZuCommentIconCommand
// ZuSearchTextCommand: 203000 plus the search variant 0 to 3.
constexpr int SearchTextBase = 203000;
constexpr int SearchTextVariantCount = 4;
constexpr int searchText(int p_variant) {
  return SearchTextBase + p_variant;
}
constexpr int FormFieldsHighlightSwitch = 203100;  // ZuFormFieldsHightlightSwitchCommand
constexpr int FormFieldsResetBase = 203110;        // ZuFormFieldsResetCommand, 2 variants
constexpr int FormFieldsExportBase = 203120;       // ZuFormFieldsExportCommand, 2 variants
constexpr int formFieldsReset(int p_variant) {
  return FormFieldsResetBase + p_variant;
}
constexpr int formFieldsExport(int p_variant) {
  return FormFieldsExportBase + p_variant;
}
constexpr int SaveSnapshotInClipboardToFile = 203200;  // ZuSaveSnapshotInClipboardToFileCommand
constexpr int CreateBookmarkFromView = 203300;         // ZuCreateBookmarkFromViewCommand
constexpr int EditTextFont = 203400;                   // ZuEditTextFontCommand
constexpr int EditTextSize = 203500;                   // ZuEditTextSizeCommand
// ZuEditTextStyleCommand: 203600 plus the style number 0 to 5.
constexpr int EditTextStyleBase = 203600;
constexpr int EditTextStyleCount = 6;
constexpr int editTextStyle(int p_style) {
  return EditTextStyleBase + p_style;
}
constexpr int EditTextColor = 203700;    // ZuEditTextColorCommand
constexpr int EditTextOpacity = 203800;  // ZuEditTextOpacityCommand
// ZuEditTextAlignCommand: 203900 plus the horizontal alignment 0 to 3.
constexpr int EditTextAlignBase = 203900;
constexpr int EditTextAlignCount = 4;
constexpr int editTextAlign(int p_alignment) {
  return EditTextAlignBase + p_alignment;
}
// ZuEditTextVAlignCommand: 204000 plus the vertical alignment 0 to 2.
constexpr int EditTextVAlignBase = 204000;
constexpr int EditTextVAlignCount = 3;
constexpr int editTextVAlign(int p_alignment) {
  return EditTextVAlignBase + p_alignment;
}
constexpr int EditTextLineSpacing = 204100;  // ZuEditTextLineSpacingCommand
constexpr int EditTextCharSpacing = 204200;  // ZuEditTextCharSpacingCommand
// ZuAddEditDocumentWideTextEditCommand: 204300 plus the kind; only some kinds are registered.
constexpr int DocumentWideTextEditBase = 204300;
// The kinds the ribbon offers.
enum DocumentWideTextKind { HeaderText = 0, FooterText = 3, PageNumbering = 6 };
constexpr int documentWideTextEdit(int p_kind) {
  return DocumentWideTextEditBase + p_kind;
}
constexpr int kDocumentWideTextEditKinds[] = {0, 3, 6, 10, 11, 12};
constexpr int AddSignTemplateToDocument = 204400;  // ZuAddSignTemplateToDocumentCommand
constexpr int TOCGenerate = 204500;                // ZuTOCGenerateCommand
constexpr int TOCHeadlineTag = 204600;             // ZuTOCHeadlineTagCommand
constexpr int EditPlannedSecurity = 204800;        // ZuEditPlannedSecurityCommand
constexpr int Undo = 204900;                       // ZuUndoRedoCommand
constexpr int Redo = 204901;

// Commands the main widget disables at start-up, before any document is open; tab count
// changes enable them.
inline QVector<int> disabledWithoutDocuments() {
  return {savePDFDocument(0),
          savePDFDocument(1),
          savePDFDocument(2),
          savePDFDocument(3),
          CloseCurrentDocument,
          PrintActiveDocument,
          PrintDocumentView,
          exportPDFDocument(ExportDocx),
          exportPDFDocument(ExportRtf),
          exportPDFDocument(ExportTxt),
          exportPDFDocument(ExportXls),
          exportPDFDocument(ExportPageImages),
          exportPDFDocument(ExportExtractedImages)};
}

}  // namespace ZuCommandIds

// The keys of a command's data table, shared by commands, actions, ribbon items and views.
namespace ZuCommandDataKey {
inline const QString Color = QStringLiteral("color");           // QColor
inline const QString ColorType = QStringLiteral("color_type");  // int: 1 none, 2 auto, 4 colour
inline const QString ColorPossibleTypes = QStringLiteral("color_possible_types");  // int mask
inline const QString Opacity = QStringLiteral("opacity");                          // double 0..1
inline const QString Font = QStringLiteral("font");  // QString family, or a face reference
inline const QString FontStyleDifferent = QStringLiteral("font_style_different");  // bool
inline const QString Size = QStringLiteral("size");                                // double, points
inline const QString Style = QStringLiteral("style");               // int line-ending style
inline const QString Icon = QStringLiteral("icon");                 // int note icon
inline const QString Pattern = QStringLiteral("pattern");           // QString dash pattern
inline const QString StrokeWidth = QStringLiteral("stroke_width");  // double, points
inline const QString Offset = QStringLiteral("offset");             // double char spacing
inline const QString Multiplier = QStringLiteral("multiplier");     // double line spacing
inline const QString PageNr = QStringLiteral("page_nr");            // int page index
inline const QString PageCount = QStringLiteral("page_count");      // int
inline const QString Scale = QStringLiteral("scale");               // double zoom factor
inline const QString HeadlineTag = QStringLiteral("headline_tag");  // int TOC level

// Reads a dash pattern text: trimmed, split at every "|", each part a float dash length.
// Returns false (and an empty list) when a part is not a number.
bool parseDashPattern(const QString& p_pattern, QVector<float>* p_dashes);
}  // namespace ZuCommandDataKey
