/*
 * Builds the main window's ribbon from static tables and serves later calls on it. build() walks
 * kTabs, puts the tools category first in a tab and then adds the categoryTable() rows that name
 * that tab: plain entries become command actions with buttons, Widget items become ready-made
 * ribbon widgets. For the main window the entry buttons wait until their tab first shows, while
 * their actions exist from the start; the constructor without a main widget makes the buttons at
 * once. Enabled states come from the registered commands, so updateEntryStates() has to run after
 * registration. The accessors at the end work on the pointers that build() stores.
 */
#include "mainwindow/zumainribbonbuilder.h"

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainwidget.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zudashpatternitems.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zupickmenubuttons.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/ribbonitems/zutocheadlineitem.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#ifndef PDFQ_DEVELOPER_BUILD_FOLDER
// A definition made before this point wins over this one. build() hands the value to
// showsDebugCategory(), which compares it with the directory the application runs from.
#define PDFQ_DEVELOPER_BUILD_FOLDER ""
#endif

namespace {

// The context string must stay the same as the one in the T macro below, because a text marked
// under one context is not found under another. The source text is read as UTF-8, which the degree
// signs in the rotate entries need.
QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuMainWidget", p_text);
}

// One entry made by the entry recipe.
struct Entry {
  // The command id. Several actions may carry the same id: the standard tools are made once per
  // tab, and the form field highlight stands in two tabs.
  int id;
  // The label, stored untranslated; makeEntryAction() translates it when the action is made. An
  // ampersand meant to be seen is doubled here, as in "Split && Merge", since Qt takes a single
  // one in an action text as a mnemonic mark.
  const char* text;
  // Handed unchanged to ZuRibbonToolButton. makeEntryAction() does not read it, so the rotate menu
  // entries, which get no button, carry 0.
  int sizes;
  bool checkable;
  const char* icon;
  // Null means that the action gets no shortcut. Because the text is translated before it is
  // parsed, a translation may use the key names of its own language.
  const char* shortcut;  // a translated text; "@help" is the platform's help key
  const char* whatsThis;
  // When false, setQuickPinInfo() is not called for the action. The import and export entries use
  // this, and so does the second copy of "Highlight fields" in the forms tab, which leaves the
  // copy in the start tab as the pinnable one.
  bool pinnable = true;
  // Replaces a label that says too little away from its category: "None" in the splitting category
  // is pinned as "No splitting". Null passes an empty string to setQuickPinInfo().
  const char* pinName = nullptr;
  // A tooltip heading that differs from the label, such as "Import DOCX" for the button "Word", or
  // "Split & Merge" with a single ampersand for the label that doubles it. Null passes an empty
  // string to setRichToolTip().
  const char* toolTipTitle = nullptr;
  // Handed unchanged to createCommandAction(). Rotate left and rotate right in the rotate menu set
  // it; the other entries keep 0.
  int propagation = 0;
};

// An item of a category: an entry or one of the command-bound widgets.
enum class Widget {
  // Marks an Item that holds an Entry. build() sends these through placeEntry(), which may delay
  // the button; the other values are made at once, even in a tab that has not been shown.
  None,
  Search,
  ViewScale,
  PageNr,
  // A split button with a menu, put together in build() itself from kRotateMenu rather than by a
  // widget class of its own.
  Rotate,
  Stamp,
  StrokeColor,
  FillColor,
  Opacity,
  StrokeWidth,
  DashPattern,
  // Shares one case in build() with LineEnd; the two differ in command id and texts.
  LineStart,
  LineEnd,
  NoteIcon,
  PopupTextFormat,
  Watermark,
  EditTextFormat,
  Sign,
  Headline,
};

// Holds either an entry or a widget kind, and the field widget tells which. The two implicit
// constructors let a category mix both in one brace list, as the zoom category does with
// Widget::ViewScale between its entries.
struct Item {
  Item(const Entry& p_entry) : entry(p_entry) {}  // NOLINT: the tables read as lists of entries
  Item(Widget p_widget) : widget(p_widget) {}     // NOLINT
  // Stays zeroed, with null texts, when the item is a widget kind, so it may be read only while
  // widget is Widget::None.
  Entry entry{};
  Widget widget = Widget::None;
};

// One row of categoryTable(). The rows of a tab appear in table order, and so do the items within
// a row.
struct Category {
  // Must equal one of the names in kTabs. build() looks for rows tab by tab, so a row with another
  // name would never be picked up.
  const char* tab;
  // The lookup name inside the tab, not shown to the user. It needs to be unique only within its
  // tab: "forms" and "textformat" both occur in two tabs. "tools" is already used in each tab by
  // buildToolsGroup(), and "debug" makes build() apply its extra condition.
  const char* name;
  const char* title;
  QVector<Item> items;
};

// Expands to the bare literal and only marks it for the translation tools, so the tables can be
// filled before a translator is installed. The text is translated when tr() is called on it. A
// text used without this mark would not be collected for translation.
#define T(text) QT_TRANSLATE_NOOP("ZuMainWidget", text)

// Pairs of lookup name and title. The order here is the order in which build() adds the tabs, and
// the names are what activateTab() and setCategoryEnabled() expect, whatever the language.
const char* const kTabs[][2] = {{"start", T("Start")},      {"view", T("View")},
                                {"comment", T("Comment")},  {"convert", T("Convert")},
                                {"edit", T("Edit")},        {"forms", T("Forms")},
                                {"advanced", T("Advanced")}};

// Repeated at the head of each tab, so with three tools and seven tabs these rows yield 21
// actions, three commands with seven actions apiece.
const Entry kTools[] = {
    {ZuCommandIds::activateTool(ZuPDFToolId::Hand), T("Hand"), 3, true, ":img/menu/tool_hand.svg",
     T("Alt+1"),
     T("Click and drag with left mouse button to move the view.\nAlso interact with comments or "
       "links.")},
    {ZuCommandIds::activateTool(ZuPDFToolId::HandEditor), T("Hand (Editor)"), 3, true,
     ":img/menu/tool_hand_editor.svg", T("Alt+2"),
     T("Beside the functionality of the normal hand tool you can additionally edit contents like "
       "text boxes, "
       "images, forms fields etc.")},
    {ZuCommandIds::activateTool(ZuPDFToolId::TextSelect), T("Select text"), 3, true,
     ":img/menu/tool_text_select.svg", T("Alt+3"),
     T("Normal or box select text and control the text cursor.")},
};

// The drop-down of the rotate button, in menu order. The bare angle labels make sense inside the
// menu but not elsewhere, so those rows bring their own pin name and tooltip title, such as
// "Rotate to 90°" for "90°".
const Entry kRotateMenu[] = {
    {ZuCommandIds::RotateViewLeft, T("Rotate left"), 0, false, ":img/menu/view_rotate_left.svg",
     T("Ctrl+Shift+-"), T("Rotate the view 90° counterclockwise."), true, nullptr, nullptr, 22},
    {ZuCommandIds::RotateViewRight, T("Rotate right"), 0, false, ":img/menu/view_rotate_right.svg",
     T("Ctrl+Shift++"), T("Rotate the view 90° clockwise."), true, nullptr, nullptr, 22},
    {ZuCommandIds::RotateViewTo0, T("0°"), 0, false, ":img/menu/__empty.svg", nullptr,
     T("Rotate the view to 0°."), true, T("Rotate to 0°"), T("Rotate to 0°")},
    {ZuCommandIds::RotateViewTo90, T("90°"), 0, false, ":img/menu/__empty.svg", nullptr,
     T("Rotate the view to 90°."), true, T("Rotate to 90°"), T("Rotate to 90°")},
    {ZuCommandIds::RotateViewTo180, T("180°"), 0, false, ":img/menu/__empty.svg", nullptr,
     T("Rotate the view to 180°."), true, T("Rotate to 180°"), T("Rotate to 180°")},
    {ZuCommandIds::RotateViewToMinus90, T("-90°"), 0, false, ":img/menu/__empty.svg", nullptr,
     T("Rotate the view to -90°."), true, T("Rotate to -90°"), T("Rotate to -90°")},
};

// The table is built on the first call and kept until the program ends, so references into it stay
// valid. It holds untranslated texts; build() and makeEntryAction() translate them while a ribbon
// is made, so a ribbon keeps the language that was active then. To add a button, add an Entry to a
// row; to add another kind of widget, extend the Widget enum and the switch in build() as well.
const QVector<Category>& categoryTable() {
  static const QVector<Category> s_table = {
      // ---- start ----
      {"start",
       "bookmark",
       T("Bookmark"),
       {Entry{ZuCommandIds::CreateBookmarkFromView, T("Add bookmark"), 5, false,
              ":img/menu/start_create_bookmark.svg", T("Ctrl+B"),
              T("Create a new bookmark from actual view.")}}},
      {"start",
       "snapshot",
       T("Snapshot"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::SnapshotView), T("Snapshot all"), 1, true,
              ":img/menu/start_snapshot_complete.svg", nullptr,
              T("Click into the view to copy a snapshot of the entire visible area to the "
                "clipboard.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::SnapshotSection), T("Snapshot section"), 1,
              true, ":img/menu/start_snapshot_clipped.svg", nullptr,
              T("Click and drag to define a snapshot area of the view and copy that to the "
                "clipboard.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::SnapshotPageSection),
              T("Snapshot page section"), 1, true,
              ":img/menu/start_snapshot_clipped_single_page.svg", nullptr,
              T("Click and drag to define a snapshot area of the view bounded to a single page and "
                "copy that to "
                "the clipboard.")},
        Entry{ZuCommandIds::SaveSnapshotInClipboardToFile, T("Save snapshot"), 5, false,
              ":img/menu/save_actual_snapshot_to_file.svg", nullptr,
              T("Save the currently made snapshot to an image file.")}}},
      {"start",
       "blacken",
       T("Blackening"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::BlackenText), T("Blacken text"), 5, true,
              ":img/menu/blackening_text.svg", nullptr,
              T("Select text to blacken it. Text contents get permanently removed.")}}},
      {"start", "search", T("Search"), {Widget::Search}},
      {"start",
       "forms",
       T("Forms"),
       {Entry{ZuCommandIds::FormFieldsHighlightSwitch, T("Highlight fields"), 5, true,
              ":img/menu/forms_fields_highlighted.svg", nullptr,
              T("Switch the highlight of form fields in this document on or off.")}}},
      {"start",
       "security",
       T("Security"),
       {Entry{ZuCommandIds::EditPlannedSecurity, T("Security"), 7, false,
              ":img/menu/start_planned_security.svg", nullptr,
              T("Edit the planned security settings for the active document. These settings will "
                "be applied after "
                "saving the file.")}}},
      {"start",
       "help",
       T("Help"),
       {Entry{ZuCommandIds::OpenHelpWebsite, T("Help"), 7, false, ":img/misc/help.svg", "@help",
              T("Open the product website with helpful information.")},
        Entry{ZuCommandIds::OpenAboutDialog, T("About"), 3, false, ":img/misc/about.svg", nullptr,
              T("Show information about this application.")}}},
      {"start",
       "update",
       T("Update"),
       {Entry{ZuCommandIds::Updates, T("Check for\nupdates"), 7, false,
              ":img/misc/search_update.svg", nullptr,
              T("Check if there exist a newer version of this application.")}}},
      // ---- view ----
      {"view",
       "zoom",
       T("Zoom"),
       {Entry{ZuCommandIds::ScaleViewToOne, T("Original size"), 4, true,
              ":img/menu/view_scale_original.svg", T("Ctrl+1"),
              T("Set the zoom to the original size of the page.")},
        Entry{ZuCommandIds::constrainView(ZuCommandIds::ConstrainCompletePage), T("Complete page"),
              3, true, ":img/menu/view_constrain_fit_complete.svg", T("Ctrl+2"),
              T("Set the zoom to fit an entire page into the view.")},
        Entry{ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageWidth), T("Fit to width"), 3,
              true, ":img/menu/view_constrain_fit_width.svg", T("Ctrl+3"),
              T("Set the zoom to fit the page width into the view.")},
        Entry{ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageHeight), T("Fit to height"), 3,
              true, ":img/menu/view_constrain_fit_height.svg", T("Ctrl+4"),
              T("Set the zoom to fit the page height into the view.")},
        Widget::ViewScale,
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::ZoomToArea), T("Area zoom"), 2, true,
              ":img/menu/view_zoom_to_area.svg", T("Ctrl+5"),
              T("Click and drag an area to zoom to.")}}},
      {"view",
       "goto",
       T("Goto"),
       {Widget::PageNr,
        Entry{ZuCommandIds::ViewHistoryBack, T("Previous view"), 2, false,
              ":img/menu/view_history_prev.svg", T("Alt+Left"),
              T("Go back to the previous view location.")},
        Entry{ZuCommandIds::ViewHistoryForward, T("Next view"), 2, false,
              ":img/menu/view_history_next.svg", T("Alt+Right"),
              T("Go to the next view location.")}}},
      {"view",
       "layout",
       T("Layout"),
       {Widget::Rotate,
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::SinglePageMode), T("Single page"), 1, true,
              ":img/menu/view_mode_single_page.svg", nullptr, T("Show only one page at a time.")},
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::MultiPageMode), T("Multi page"), 1, true,
              ":img/menu/view_mode_two_page.svg", nullptr,
              T("Show two or more pages side by side.")},
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::MultiPageCoverMode),
              T("Multi page & cover"), 1, true, ":img/menu/view_mode_two_page_cover.svg", nullptr,
              T("Show two or more pages side by side and adjust the view to account for a cover.")},
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMode), T("Floating"), 1, true,
              ":img/menu/view_mode_floating_single_page.svg", nullptr,
              T("Show single pages consecutively.")},
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMultiPageMode),
              T("Floating multi page"), 1, true, ":img/menu/view_mode_floating_two_page.svg",
              nullptr, T("Show two or more pages in a row consecutively.")},
        Entry{ZuCommandIds::switchViewMode(ZuCommandIds::FloatingMultiPageCoverMode),
              T("Floating multi page & cover"), 1, true,
              ":img/menu/view_mode_floating_two_page_cover.svg", nullptr,
              T("Show two or more pages in a row consecutively and adjust the view to account for "
                "a cover.")}}},
      {"view",
       "split",
       T("Splitting"),
       {Entry{ZuCommandIds::SplitViewNone, T("None"), 3, true, ":img/menu/view_split_none.svg",
              nullptr, T("Cancels the splitting of the document into two separate views."), true,
              T("No splitting")},
        Entry{ZuCommandIds::SplitViewHorizontal, T("Horizontal"), 3, true,
              ":img/menu/view_split_horizontal.svg", nullptr,
              T("Split the document horizontally in two views side by side."), true,
              T("Horizontal splitting")},
        Entry{ZuCommandIds::SplitViewVertical, T("Vertical"), 3, true,
              ":img/menu/view_split_vertical.svg", nullptr,
              T("Split the document vertically into two stacked views."), true,
              T("Vertical splitting")}}},
      {"view",
       "assist",
       T("Assistance"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::Magnifier), T("Magnify"), 5, true,
              ":img/menu/tool_magnify_window.svg", nullptr,
              T("Open the magnifying tool in a separate window and show an zoomed portion of the "
                "view.")}}},
      {"view",
       "measure",
       T("Measure"),
       {Entry{ZuCommandIds::RulersVisible, T("Show rulers"), 3, true, ":img/menu/rules_visible.svg",
              T("Ctrl+R"), T("Show or hide rulers at the left and top border of the view.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::MeasureDistance), T("Distance"), 3, true,
              ":img/menu/measure_ruler.svg", nullptr,
              T("Click and drag inside the view to measure the distance between two points.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::MeasureAngle), T("Angles"), 3, true,
              ":img/menu/measure_triangle.svg", nullptr,
              T("Click and drag inside the view to span a triangle and measure distances and "
                "angles of it.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::MeasureArea), T("Area"), 3, true,
              ":img/menu/measure_area.svg", nullptr,
              T("Click and drag inside the view to span an rectangle and measure distances and the "
                "area of it.")}}},
      // ---- comment ----
      {"comment",
       "text_markup",
       T("Markup text"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::Highlight), T("Highlight"), 1, true,
              ":img/menu/comment_text_highlight.svg", nullptr,
              T("Highlight text by selecting it.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Underline), T("Underline"), 1, true,
              ":img/menu/comment_text_underline.svg", nullptr,
              T("Underline text by selecting it.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::StrikeOut), T("Strike out"), 1, true,
              ":img/menu/comment_text_strike_out.svg", nullptr,
              T("Strike out text by selecting it.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Squiggly), T("Zig-zag underline"), 1, true,
              ":img/menu/comment_text_squiggly.svg", nullptr,
              T("Zig-zag underline text by selecting it.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::HighlightAndComment),
              T("Highlight & comment"), 1, true, ":img/menu/comment_text_highlight_popup.svg",
              nullptr, T("Highlight text by selecting it and additionally write a comment.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::StrikeOutAndComment),
              T("Strike out & comment"), 1, true, ":img/menu/comment_text_strike_out_popup.svg",
              nullptr, T("Strike out text by selecting it and additionally write a comment.")}}},
      {"comment",
       "pin",
       T("Pin"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::TextNote), T("Create note"), 5, true,
              ":img/menu/comment_text_note.svg", nullptr, T("Create a sticky text note.")}}},
      {"comment",
       "links",
       T("Links"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::LinkRect), T("Create link rectangle"), 1,
              true, ":img/menu/comment_link_rect.svg", nullptr,
              T("Create a link in a rectangular area. Hold down SHIFT make that area a square.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::TextLink), T("Create text link"), 1, true,
              ":img/menu/comment_text_link.svg", nullptr,
              T("Select text to create a link at that selection.")}}},
      {"comment",
       "freehand",
       T("Freehand"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::InkPen), T("Pen"), 1, true,
              ":img/menu/comment_ink_pen.svg", nullptr,
              T("Create all kinds of freehand drawings.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::InkRubber), T("Rubber"), 1, true,
              ":img/menu/comment_ink_rubber.svg", nullptr, T("Remove freehand drawings.")}}},
      {"comment",
       "shapes",
       T("Shapes"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::Line), T("Line"), 1, true,
              ":img/menu/comment_line.svg", nullptr,
              T("Draw a straight line. Hold down SHIFT to draw vertical, horizontal or diagonal "
                "lines.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Rectangle), T("Rectangle"), 1, true,
              ":img/menu/comment_square.svg", nullptr,
              T("Draw a rectangle. Hold down SHIFT to draw squares.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Polygon), T("Polygon"), 1, true,
              ":img/menu/comment_polygon.svg", nullptr,
              T("Draw a polygon. Click to add more points, right/double click or press ESCAPE to "
                "finish the "
                "polygon.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Arrow), T("Arrow"), 1, true,
              ":img/menu/comment_line_arrow.svg", nullptr,
              T("Draw a line with an arrow at the end. Hold down SHIFT to draw vertical, "
                "horizontal or diagonal.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Ellipse), T("Ellipse"), 1, true,
              ":img/menu/comment_ellipse.svg", nullptr,
              T("Draw an ellipse. Hold down SHIFT to draw a circle.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::Polyline), T("Polyline"), 1, true,
              ":img/menu/comment_polyline.svg", nullptr,
              T("Draw a poly line. Click to add more points, right/double click or press ESCAPE to "
                "finish the poly "
                "line.")}}},
      {"comment", "stamp", T("Stamp"), {Widget::Stamp}},
      {"comment",
       "style",
       T("Style"),
       {Widget::StrokeColor, Widget::FillColor, Widget::Opacity, Widget::StrokeWidth,
        Widget::DashPattern, Widget::LineStart, Widget::LineEnd, Widget::NoteIcon}},
      {"comment", "textformat", T("Text format"), {Widget::PopupTextFormat}},
      // ---- convert ----
      {"convert",
       "import",
       T("Import"),
       {Entry{ZuCommandIds::importPDFDocument(ZuCommandIds::ImportDocx), T("Word"), 6, false,
              ":img/menu/convert_docx2pdf.svg", nullptr,
              T("Import a MS Word file (*.docx) into a new PDF document."), false, nullptr,
              T("Import DOCX")},
        Entry{ZuCommandIds::importPDFDocument(ZuCommandIds::ImportRtf), T("Rich text"), 6, false,
              ":img/menu/convert_rtf2pdf.svg", nullptr,
              T("Import a MS Wordpad file (*.rtf) into a new PDF document."), false, nullptr,
              T("Import RTF")},
        Entry{ZuCommandIds::importPDFDocument(ZuCommandIds::ImportTxt), T("Text"), 6, false,
              ":img/menu/convert_txt2pdf.svg", nullptr,
              T("Import a text file (*.txt) into a new PDF document."), false, nullptr,
              T("Import TXT")},
        Entry{ZuCommandIds::NewDocumentFromImageFiles, T("Images"), 6, false,
              ":img/menu/convert_imgs2pdf.svg", nullptr,
              T("Import one or multiple images into a new PDF document."), false, nullptr,
              T("Import images")},
        Entry{ZuCommandIds::NewDocumentFromScannedPages, T("Scan images"), 6, false,
              ":img/menu/convert_scans2pdf.svg", nullptr,
              T("Scan one or multiple images and import them into a new PDF document."), false,
              nullptr, T("Scan images")}}},
      {"convert",
       "export",
       T("Export"),
       {Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportDocx), T("Word"), 6, false,
              ":img/menu/convert_pdf2docx.svg", nullptr,
              T("Export the current document as a MS Word file (*.docx)."), false, nullptr,
              T("Export DOCX")},
        Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportRtf), T("Rich text"), 6, false,
              ":img/menu/convert_pdf2rtf.svg", nullptr,
              T("Export the current document as a MS Wordpad file (*.rtf)."), false, nullptr,
              T("Export RTF")},
        Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportTxt), T("Text"), 6, false,
              ":img/menu/convert_pdf2txt.svg", nullptr,
              T("Export the current document as a text file (*.txt)."), false, nullptr,
              T("Export TXT")},
        Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportXls), T("Excel"), 6, false,
              ":img/menu/convert_pdf2xls.svg", nullptr,
              T("Export the current document as a MS Excel file (*.xls)."), false, nullptr,
              T("Export XLS")},
        Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportPageImages), T("Images"), 6,
              false, ":img/menu/convert_pdf2imgs.svg", nullptr,
              T("Export the current document as image files. Each page is rendered to a single "
                "image."),
              false, nullptr, T("Export images")},
        Entry{ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportExtractedImages),
              T("Extract images"), 6, false, ":img/menu/convert_pdf_extract_imgs.svg", nullptr,
              T("Extract all images of the current document and save them individually."), false,
              nullptr, T("Extract images")}}},
      // ---- edit ----
      {"edit",
       "text",
       T("Text"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::TextBox), T("Text area"), 5, true,
              ":img/menu/edit_text_edit.svg", nullptr, T("Create a rectangular text area.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::ReconstructText), T("Reconstruct"), 5, true,
              ":img/menu/edit_text_reconstruct.svg", nullptr,
              T("Select text to reconstruct an editable text area.")},
        Entry{ZuCommandIds::documentWideTextEdit(ZuCommandIds::HeaderText), T("Header"), 3, false,
              ":img/menu/edit_header_text_edit.svg", nullptr,
              T("Add a new header to the document or edit the existing one. A header is displayed "
                "on all pages.")},
        Entry{ZuCommandIds::documentWideTextEdit(ZuCommandIds::FooterText), T("Footer"), 3, false,
              ":img/menu/edit_footer_text_edit.svg", nullptr,
              T("Add a new footer to the document or edit the existing one. A footer is displayed "
                "on all pages.")},
        Entry{ZuCommandIds::documentWideTextEdit(ZuCommandIds::PageNumbering), T("Numbering"), 3,
              false, ":img/menu/edit_pagenr_text_edit.svg", nullptr,
              T("Add or edit the automatic page numbering text box of the document. Page numbers "
                "are generated "
                "automatically on all pages.")},
        Widget::Watermark}},
      {"edit", "textformat", T("Text format"), {Widget::EditTextFormat}},
      {"edit",
       "debug",
       T("Debug"),
       {Entry{ZuCommandIds::FontInspector, T("Font inspector"), 1, false,
              ":img/menu/debug_font_inspect.svg", nullptr,
              T("Shows a window to inspect font properties, encoding, charmaps, etc.")}}},
      {"edit",
       "image",
       T("Image"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::Image), T("Image"), 5, true,
              ":img/menu/edit_image.svg", nullptr,
              T("Add an image to the page.\n\nClick to add image centered at the mouse cursor in "
                "original size.\n"
                "Click and drag to fit the image into an area.")}}},
      {"edit", "sign", T("Signing"), {Widget::Sign}},
      // ---- forms ----
      {"forms",
       "fields",
       T("Fields"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::PushButtonField), T("Button"), 6, true,
              ":img/menu/forms_pushbutton.svg", nullptr,
              T("Add a push button to the document.\nClick and drag a rectangular area to add the "
                "control to.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::CheckBoxField), T("Check box"), 6, true,
              ":img/menu/forms_checkbox.svg", nullptr,
              T("Add a check box to the document.\nClick and drag a rectangular area to add the "
                "control to.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::RadioButtonField), T("Radio button"), 6, true,
              ":img/menu/forms_radiobutton.svg", nullptr,
              T("Add a radio button to the document.\nClick and drag a rectangular area to add the "
                "control to.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::ListBoxField), T("List box"), 6, true,
              ":img/menu/forms_listbox.svg", nullptr,
              T("Add a list box to the document.\nClick and drag a rectangular area to add the "
                "control to.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::ComboBoxField), T("Combo box"), 6, true,
              ":img/menu/forms_combobox.svg", nullptr,
              T("Add a combo box to the document.\nClick and drag a rectangular area to add the "
                "control to.")},
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::TextField), T("Text field"), 6, true,
              ":img/menu/forms_textfield.svg", nullptr,
              T("Add a text field to the document.\nClick and drag a rectangular area to add the "
                "control to.")}}},
      {"forms",
       "forms",
       T("Forms"),
       {Entry{ZuCommandIds::FormFieldsHighlightSwitch, T("Highlight fields"), 5, true,
              ":img/menu/forms_fields_highlighted.svg", nullptr,
              T("Switch the highlight of form fields in this document on or off."), false}}},
      {"forms",
       "data",
       T("Data"),
       {Entry{ZuCommandIds::formFieldsExport(1), T("Export form"), 3, false,
              ":img/menu/forms_fields_export.svg", nullptr,
              T("Export form field data to a FDF file.")},
        Entry{ZuCommandIds::formFieldsReset(1), T("Reset form"), 3, false,
              ":img/menu/forms_fields_reset.svg", nullptr,
              T("Reset form fields to their default values.")}}},
      // ---- advanced ----
      {"advanced",
       "toc",
       T("Table of contents"),
       {Entry{ZuCommandIds::activateTool(ZuPDFToolId::MarkHeadline), T("Mark headline"), 2, true,
              ":img/menu/edit_toc_mark_headline.svg", nullptr,
              T("Mark headlines for the table of contents by selecting text.")},
        Widget::Headline,
        Entry{ZuCommandIds::activateTool(ZuPDFToolId::EraseHeadline), T("Erase headline"), 2, true,
              ":img/menu/edit_toc_remove_headline.svg", nullptr,
              T("Remove marked headlines by selecting the corresponding text.")},
        Entry{ZuCommandIds::TOCGenerate, T("Generate"), 4, false, ":img/menu/edit_toc_generate.svg",
              nullptr, T("Generate table of contents from marked headlines.")}}},
      {"advanced",
       "extras",
       T("Extras"),
       {Entry{ZuCommandIds::OpenSplitMergeTool, T("Split && Merge"), 6, false,
              ":img/menu/edit_split_merge.svg", nullptr,
              T("Split or merge PDF pages with this versatile tool."), true, nullptr,
              T("Split & Merge")},
        Entry{ZuCommandIds::OpenFileSizeReduceTool, T("Reduce size"), 6, false,
              ":img/menu/edit_size_reduce.svg", nullptr,
              T("Reduce file size of PDFs with this tool.")}}},
  };
  return s_table;
}

// Finds the translated title for a lookup name: "view" gives the translation of "View". An unknown
// name gives an empty string. build() uses the result as the first half of the location text given
// to the pins.
QString tabTitle(const char* p_tab) {
  for (const auto& tab : kTabs) {
    if (qstrcmp(tab[0], p_tab) == 0)
      return tr(tab[1]);
  }
  return QString();
}

// The action of an entry, steps 2 to 6 of the recipe.
ZuCommandAction* makeEntryAction(ZuCommandManager* p_rootManager,
                                 const Entry& p_entry,
                                 const QString& p_location) {
  // The action comes back without an owner being chosen here. The callers set the parent
  // afterwards: a button, the rotate menu, or the category content while the button is still to be
  // made.
  ZuCommandAction* action = p_rootManager->createCommandAction(
      p_entry.id, ZuWidgetServices::loadIcon(QLatin1String(p_entry.icon)), tr(p_entry.text),
      p_entry.checkable, p_entry.propagation);
  if (p_entry.shortcut) {
    // "@help" is compared before any translation, so it must stay an unmarked literal in the
    // table. Other texts are parsed as NativeText because their translations may contain localised
    // key names; the portable format would expect the English ones.
    const QKeySequence shortcut =
        qstrcmp(p_entry.shortcut, "@help") == 0
            ? QKeySequence(QKeySequence::HelpContents)
            : QKeySequence(tr(p_entry.shortcut), QKeySequence::NativeText);
    action->setShortcut(shortcut);
    // With the application-wide context a key press is not tied to the window or widget that holds
    // the action, which Qt's default context would do.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setApplicationShortcut(true);
  }
  if (p_entry.whatsThis)
    action->setWhatsThis(tr(p_entry.whatsThis));
  // Called for entries without a title of their own too, with an empty string, so that each entry
  // action goes through setRichToolTip().
  action->setRichToolTip(p_entry.toolTipTitle ? tr(p_entry.toolTipTitle) : QString());
  if (p_entry.pinnable)
    action->setQuickPinInfo(true, p_location, p_entry.pinName ? tr(p_entry.pinName) : QString());
  return action;
}

// The button of an entry's action, which becomes the button's child.
ZuRibbonToolButton* makeEntryButton(ZuCommandAction* p_action, int p_sizes, QWidget* p_parent) {
  // The button is created with its final parent, which spares it a move and a second round of
  // style sheets. Both the immediate path in placeEntry() and the delayed one in build() come
  // through here, so a button is set up the same way in either case.
  auto* button = new ZuRibbonToolButton(p_parent, p_sizes);
  button->setDefaultAction(p_action);
  // In Qt, setDefaultAction() does not take ownership. Reparenting ties the action's life to the
  // button and, for a delayed entry, takes it away from the category content that held it until
  // now.
  p_action->setParent(button);
  return button;
}

// An entry whose button is made when its tab first shows. Its action is made at once (its
// shortcut, state and pin work from the start) and waits as a child of the category.
struct PendingEntry {
  // A plain pointer, to be used only after checking action. The action is a child of this content
  // while it waits, so if the content is destroyed the action goes with it and the QPointer reads
  // null.
  ZuRibbonCategoryContent* content;
  // The index the button has once the items before it are in place, including those that still
  // wait. It is therefore right only if the entries of a category are inserted in the order they
  // were queued.
  int position;
  int sizes;
  // Becomes null when the action is deleted before the tab first shows; the first-show work in
  // build() then passes over the entry.
  QPointer<ZuCommandAction> action;
};

// The last widget of p_widget and its descendants in the window's focus chain.
QWidget* lastInFocusChain(QWidget* p_widget) {
  // Walks forward from p_widget as long as the next widget lies inside it, and stops at the first
  // one outside. The focus chain is a ring, so the comparison with p_widget ends the walk if it
  // comes all the way round. A widget followed by none of its descendants is returned itself.
  QWidget* last = p_widget;
  for (QWidget* next = last->nextInFocusChain(); next != p_widget && p_widget->isAncestorOf(next);
       next = next->nextInFocusChain())
    last = next;
  return last;
}

// Puts the button made later into its place among the category's items, and into the place
// among its neighbours that it would have had made with them: drawn above the item before it
// and under the one after it (their rows overlap by a pixel), and reached by the Tab key after
// the item before it.
void placeMadeEntry(const PendingEntry& p_entry, ZuRibbonToolButton* p_button) {
  // Expects a button that is already a child of the content, as makeEntryButton() leaves it. Take
  // the zoom category on first show: it holds just the scale widget, and the waiting entries have
  // positions 0, 1, 2, 3 and 5. The first four inserts push the scale widget to index 4, and the
  // last one lands behind it at 5.
  ZuRibbonCategoryContent* content = p_entry.content;
  content->insertItem(p_entry.position, p_button);
  const QList<ZuRibbonItem*>& items = content->items();
  // Neighbours are looked up after the insert, so they are the items actually next to the button
  // at this moment. Entries still waiting are not among them; they arrange themselves around this
  // button when their turn comes.
  const int at = items.indexOf(p_button);
  // A newly created child lies on top of its siblings, so the last item needs no change. Any other
  // is lowered to just beneath its successor, which still leaves it above its predecessor.
  if (at + 1 < items.size())
    p_button->stackUnder(items.at(at + 1)->widget());
  // An item may contain several focusable widgets, so the button must follow the last of them, or
  // Tab would reach it in the middle of that item. The first item has no predecessor; there the
  // content itself is the anchor, which puts the button ahead of the items already present.
  QWidget* before = at > 0 ? lastInFocusChain(items.at(at - 1)->widget()) : content;
  // The Tab order takes only widgets that can have the focus; the one before may not.
  const Qt::FocusPolicy policy = before->focusPolicy();
  // Only for the duration of the call below: setTabOrder() returns without doing anything if one
  // of its two widgets has the policy NoFocus, and the button would stay at the end of the chain.
  if (policy == Qt::NoFocus)
    before->setFocusPolicy(Qt::TabFocus);
  QWidget::setTabOrder(before, p_button);
  // Puts the old policy back, as otherwise a widget that was never a Tab stop, such as a plain
  // container, would become one.
  if (policy == Qt::NoFocus)
    before->setFocusPolicy(policy);
}

// Places an entry: its button now, or its action now and its button with the tab.
void placeEntry(ZuCommandManager* p_rootManager,
                const Entry& p_entry,
                const QString& p_location,
                ZuRibbonCategory* p_category,
                QVector<PendingEntry>* p_pending) {
  // Made in both modes, so shortcut, pin data and enabled state do not depend on whether the
  // button exists yet.
  ZuCommandAction* action = makeEntryAction(p_rootManager, p_entry, p_location);
  ZuRibbonCategoryContent* content = p_category->content();
  // A null list means that nothing is delayed. The button is appended directly, and the table
  // order alone gives the right place.
  if (!p_pending) {
    p_category->addItem(makeEntryButton(action, p_entry.sizes, content));
    return;
  }
  // Gives the waiting action an owner. If the tab is never shown, the action is still deleted
  // together with the category, and PendingEntry relies on this link to notice a content that is
  // gone.
  action->setParent(content);
  int position = content->items().size();
  // Adds the items already placed and the entries queued for the same category; the list covers
  // the whole tab, hence the comparison of content. For "Area zoom" one widget is in place and
  // four entries wait, so the position is 1 + 4 = 5. For the three standard tools nothing is in
  // place, which gives 0, 1 and 2.
  for (const PendingEntry& pending : *p_pending)
    position += pending.content == content ? 1 : 0;
  p_pending->append({content, position, p_entry.sizes, action});
}

// The tools category that heads every tab.
void buildToolsGroup(ZuRibbonTab* p_tab,
                     ZuCommandManager* p_rootManager,
                     QVector<PendingEntry>* p_pending) {
  // Runs before the table rows of the tab are added, which is what puts this category in front.
  // addCategory() is followed by a lookup under the same name, so the two literals must match.
  p_tab->addCategory(QStringLiteral("tools"), tr(T("Tools")));
  ZuRibbonCategory* category = p_tab->category(QStringLiteral("tools"));
  // The location text is the same in each tab instead of naming tab and category, so a pinned tool
  // reads alike wherever it was pinned.
  for (const Entry& entry : kTools)
    placeEntry(p_rootManager, entry, tr(T("Standard tools")), category, p_pending);
}

}  // namespace

// The constructor for the real main window: entry buttons are delayed until their tab shows. The
// ribbon area may be null, in which case the main widget itself becomes the parent. The delayed
// call captures just the main widget, not this builder, so it does not depend on the builder's
// lifetime; with the main widget as context object, Qt drops the call if that widget is destroyed
// first.
ZuMainRibbonBuilder::ZuMainRibbonBuilder(ZuMainWidget* p_mainWidget) {
  // Made inside the area that shows it: moved in afterwards, every one of its widgets would
  // take the style sheets again.
  QWidget* parent = p_mainWidget->ribbonArea() ? p_mainWidget->ribbonArea() : p_mainWidget;
  build(p_mainWidget->commandManager(), p_mainWidget, parent, true);
  // The main widget registers its commands after the ribbon is built; then every entry whose
  // command is missing shows disabled.
  QTimer::singleShot(0, p_mainWidget,
                     [p_mainWidget]() { updateEntryStates(p_mainWidget->commandManager()); });
}

// Builds a ribbon without a main window. Entry buttons are made immediately, the close button is
// left unconnected, and ZuMainMenu receives a null main widget. No state update is scheduled, so a
// caller that wants the actions to follow their commands has to call updateEntryStates().
ZuMainRibbonBuilder::ZuMainRibbonBuilder(ZuCommandManager* p_rootManager, QWidget* p_parent) {
  build(p_rootManager, nullptr, p_parent, false);
}

ZuMainRibbonBuilder::~ZuMainRibbonBuilder() = default;

// Sets the hook through which a main widget obtains its ribbon, so it must run before the hook is
// used. The hook returns a newly allocated builder and keeps no pointer to it, which leaves the
// ownership with the receiver. Calling this again stores an equivalent function.
void ZuMainRibbonBuilder::install() {
  ZuMainWidgetServices::instance().buildRibbon =
      [](ZuMainWidget* p_mainWidget) -> ZuMainWidgetRibbon* {
    return new ZuMainRibbonBuilder(p_mainWidget);
  };
}

// True if the application runs from inside the given build folder: with "/work/build", the
// directory "/work/build/bin" qualifies and "/opt/app" does not. The empty folder is ruled out
// first, because every string starts with an empty one and the category would show everywhere.
// Case counts on all platforms.
bool ZuMainRibbonBuilder::showsDebugCategory(const QString& p_applicationDir,
                                             const QString& p_buildFolder) {
  return !p_buildFolder.isEmpty() && p_applicationDir.startsWith(p_buildFolder, Qt::CaseSensitive);
}

// Works in two passes over kTabs: the first creates the tabs, the second fills them. p_mainWidget
// may be null. p_entriesOnFirstShow decides whether entry buttons are queued per tab or made now;
// the special widgets are made now in both cases, so m_searchBox and m_rotateMenu are set when
// this returns, provided the table contains their items.
void ZuMainRibbonBuilder::build(ZuCommandManager* p_rootManager,
                                ZuMainWidget* p_mainWidget,
                                QWidget* p_parent,
                                bool p_entriesOnFirstShow) {
  m_ribbon = new ZuRibbonMenu(p_parent);
  // Must come before the menu is made, since the menu takes the holder widget of this button as
  // its parent.
  m_ribbon->addMainButton(tr(T("File")));
  m_mainMenu = new ZuMainMenu(m_ribbon->mainButton()->menuHolder(), p_mainWidget);
  m_ribbon->mainButton()->setMainMenu(m_mainMenu);
  for (const auto& tab : kTabs)
    m_ribbon->addTab(QLatin1String(tab[0]), tr(tab[1]));
  // Decided once for the whole ribbon, as neither the application's directory nor the folder
  // changes while it is built.
  const bool debug = showsDebugCategory(QCoreApplication::applicationDirPath(),
                                        QString::fromUtf8(PDFQ_DEVELOPER_BUILD_FOLDER));
  for (const auto& tabRow : kTabs) {
    ZuRibbonTab* tab = m_ribbon->tab(QLatin1String(tabRow[0]));
    // Every tab is hidden until the window shows its first one.
    QVector<PendingEntry> pendingEntries;
    // Null switches placeEntry() to making buttons at once. The list starts empty for each tab, so
    // the first show of one tab makes the buttons of that tab alone.
    QVector<PendingEntry>* pending = p_entriesOnFirstShow ? &pendingEntries : nullptr;
    buildToolsGroup(tab, p_rootManager, pending);
    for (const Category& category : categoryTable()) {
      // The whole table is scanned for each tab, so rows of different tabs could be mixed without
      // harm; just the order among rows of one tab shows.
      if (qstrcmp(category.tab, tabRow[0]) != 0)
        continue;
      // Leaves out rows named "debug" in whichever tab they stand, unless the application runs
      // from the build folder.
      if (!debug && qstrcmp(category.name, "debug") == 0)
        continue;
      const QString name = QLatin1String(category.name);
      tab->addCategory(name, tr(category.title));
      ZuRibbonCategory* target = tab->category(name);
      // Items are made inside the category that shows them: made elsewhere and moved in, each
      // would take its style sheets a second time.
      QWidget* itemParent = target->content();
      // The place shown for a pinned entry, for example "Start -> Bookmark". Both halves are
      // translated here, so the text follows the language the ribbon is built in.
      const QString location = tabTitle(category.tab) + QStringLiteral(" -> ") + tr(category.title);
      for (const Item& item : category.items) {
        // Set by each case that ends in break and then added below the switch. A new Widget value
        // needs its own case, because without one a null item would reach addItem().
        ZuRibbonItem* made = nullptr;
        switch (item.widget) {
          case Widget::None:
            // placeEntry() adds or queues the button itself, so this case continues with the next
            // item and skips the common addItem() after the switch.
            placeEntry(p_rootManager, item.entry, location, target, pending);
            continue;
          case Widget::Search:
            // Kept in a member as well, since the search methods at the end of the file reach the
            // box through it.
            m_searchBox = new ZuSearchTextCustomRibbonToolButton(itemParent, p_rootManager);
            made = m_searchBox;
            break;
          case Widget::ViewScale:
            made = new ZuViewScaleCustomRibbonItem(itemParent, p_rootManager);
            break;
          case Widget::PageNr:
            made = new ZuPageNrCustomRibbonItem(itemParent, p_rootManager, true);
            break;
          case Widget::Rotate: {
            auto* button = new ZuRibbonToolButton(itemParent, 4);
            // Splits the button: a click on its main part runs the default action, rotate left,
            // and the arrow opens the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // A second action for the command that also heads the menu, made by hand because its
            // label, "Rotate view", names the whole button. It gets no shortcut here; the menu's
            // action carries that.
            ZuCommandAction* action = p_rootManager->createCommandAction(
                ZuCommandIds::RotateViewLeft,
                ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/view_rotate_left.svg")),
                tr(T("Rotate view")), false, 0);
            // The tooltip describes what a click does, hence "Rotate left" and not the label. The
            // key text is display only and repeats the one in kRotateMenu, so a change to the
            // shortcut there has to be made here too.
            action->setToolTip(ZuKitUtils::buildToolTipHtml(
                tr(T("Rotate left")), QKeySequence(tr(T("Ctrl+Shift+-")), QKeySequence::NativeText),
                tr(T("Rotate the view 90° counterclockwise."))));
            button->setDefaultAction(action);
            action->setParent(button);
            auto* menu = new ZuMenu(button);
            // In Qt, setMenu() does not pass ownership; the menu belongs to the button through the
            // parent given when it was constructed.
            button->setMenu(menu);
            m_rotateMenu = menu;
            // These actions are never delayed, even when the buttons of the tab are: they go
            // straight into the menu and need no PendingEntry.
            for (const Entry& entry : kRotateMenu) {
              ZuCommandAction* menuAction = makeEntryAction(p_rootManager, entry, location);
              menu->addAction(menuAction);
              // addAction() only lists an existing action, so the menu is made its owner
              // explicitly and deletes it at the end.
              menuAction->setParent(menu);
            }
            made = button;
            break;
          }
          case Widget::Stamp:
            made = new ZuStampCustomRibbonToolButton(itemParent, p_rootManager);
            break;
          // Differs from the fill colour case below in command id, icons and texts; the numbers
          // and the default colour are the same in both.
          case Widget::StrokeColor:
            made = new ZuColorPickMenuCustomRibbonToolButton(
                itemParent, 4, ZuCommandIds::CommentStrokeColor, p_rootManager,
                QStringLiteral(":img/menu/comment_stroke_color.svg"),
                QStringLiteral(":img/menu/comment_stroke_color_none.svg"), tr(T("Stroke color")),
                tr(T("Choose a line color of selected or to be drawn elements.")), 3, Qt::black, 5,
                2);
            break;
          case Widget::FillColor:
            made = new ZuColorPickMenuCustomRibbonToolButton(
                itemParent, 4, ZuCommandIds::CommentFillColor, p_rootManager,
                QStringLiteral(":img/menu/comment_fill_color.svg"),
                QStringLiteral(":img/menu/comment_fill_color_none.svg"), tr(T("Fill color")),
                tr(T("Choose a fill color of selected or to be drawn elements.")), 3, Qt::black, 5,
                2);
            break;
          case Widget::Opacity:
            made = new ZuOpacityPickMenuCustomRibbonToolButton(
                itemParent, 2, ZuCommandIds::CommentOpacity, p_rootManager,
                QStringLiteral(":img/menu/comment_opacity.svg"), tr(T("Opacity")),
                tr(T("Set the transparency of selected or to be drawn elements.")), 1.0);
            break;
          case Widget::StrokeWidth:
            made = new ZuCommentStrokeWidthCustomRibbonItem(itemParent, p_rootManager);
            break;
          case Widget::DashPattern:
            made = new ZuCommentStrokeDashPatternPickMenuRibbonToolButton(
                itemParent, ZuCommandIds::CommentStrokeDashPattern, p_rootManager,
                QStringLiteral(":img/menu/comment_dashpattern.svg"), tr(T("Stroke style")),
                tr(T("Choose a line style for selected or to be drawn elements.")), {});
            break;
          case Widget::LineStart:
          case Widget::LineEnd: {
            // Selects the command id and both texts; the icon and the remaining arguments are
            // shared by the two ends of the line.
            const bool start = item.widget == Widget::LineStart;
            made = new ZuCommentLineEndingStylePickMenuRibbonToolButton(
                itemParent, 3,
                start ? ZuCommandIds::CommentLineStartStyle : ZuCommandIds::CommentLineEndStyle,
                p_rootManager, QStringLiteral(":img/menu/comment_lineend.svg"),
                start ? tr(T("Line start")) : tr(T("Line end")),
                start ? tr(T("Choose a line start decoration style for selected or to be drawn "
                             "elements."))
                      : tr(T("Choose a line end decoration style for selected or to be drawn "
                             "elements.")),
                0);
            break;
          }
          case Widget::NoteIcon:
            made = new ZuCommentIconPickMenuRibbonToolButton(itemParent, 3, p_rootManager, 9);
            break;
          case Widget::PopupTextFormat:
            made = new ZuCommentPopupTextFormatCustomRibbonItem(itemParent, p_rootManager);
            break;
          case Widget::Watermark:
            made = new ZuWatermarkCustomRibbonToolButton(itemParent, p_rootManager);
            break;
          case Widget::EditTextFormat:
            made = new ZuEditTextFormatCustomRibbonItem(itemParent, p_rootManager);
            break;
          case Widget::Sign:
            made = new ZuSignCustomRibbonToolButton(itemParent, p_rootManager);
            break;
          case Widget::Headline:
            made = new ZuTOCHeadlineCustomRibbonItem(itemParent, p_rootManager);
            break;
        }
        target->addItem(made);
      }
    }
    // Stays empty when buttons are made at once, and then no first-show work is set.
    if (!pendingEntries.isEmpty()) {
      // The list is captured by value because the local one ends with this pass of the loop. It is
      // worked through from front to back, the order in which the stored positions are valid.
      tab->setFirstShowWork([pendingEntries]() {
        for (const PendingEntry& entry : pendingEntries) {
          // The check comes before any use of entry.content, which may be dangling once the action
          // is gone.
          if (entry.action)
            placeMadeEntry(entry, makeEntryButton(entry.action, entry.sizes, entry.content));
        }
      });
    }
  }
  // Without a main widget there is no receiver. Otherwise Qt removes the connection by itself when
  // either the ribbon or the main widget is destroyed.
  if (p_mainWidget)
    QObject::connect(m_ribbon.data(), &ZuRibbonMenu::sCloseDocumentButtonClicked, p_mainWidget,
                     &ZuMainWidget::onRibbonMenuDocumentCloseButtonClicked);
}

// Enables an action if its command is registered and itself enabled, and disables it otherwise; an
// id without a command yields null and so counts as disabled. Any manager of the tree may be
// passed, since the work starts from its root. Actions whose buttons are still waiting are handled
// the same way, because just the buttons are missing. Run it again after commands are registered
// later, or their actions keep the old state.
void ZuMainRibbonBuilder::updateEntryStates(ZuCommandManager* p_rootManager) {
  ZuCommandManager* root = p_rootManager->root();
  for (ZuCommandAction* action : root->actions()) {
    const ZuCommand* command = root->findCommandFromRoot(action->commandId());
    action->setEnabled(command && command->isEnabled());
  }
}

QWidget* ZuMainRibbonBuilder::widget() {
  return m_ribbon;
}

// Expects the lookup name from kTabs, such as "view", not the translated title. Does nothing if
// there is no ribbon.
void ZuMainRibbonBuilder::activateTab(const QString& p_objectName) {
  if (m_ribbon)
    m_ribbon->activateTab(p_objectName);
}

// Returns the object name, which does not depend on the language. An empty string stands for no
// ribbon as well as for no current tab.
QString ZuMainRibbonBuilder::visibleTabName() const {
  ZuRibbonTab* tab = m_ribbon ? m_ribbon->currentTab() : nullptr;
  return tab ? tab->objectName() : QString();
}

// Lists pairs of tab and category object names, for instance "view" with "zoom". The tools
// category is listed once per tab. The list is empty if there is no ribbon.
QList<QPair<QString, QString>> ZuMainRibbonBuilder::categories() const {
  QList<QPair<QString, QString>> list;
  if (!m_ribbon)
    return list;
  for (ZuRibbonTab* tab : m_ribbon->tabs()) {
    for (ZuRibbonCategory* category : tab->categories())
      list.append({tab->objectName(), category->objectName()});
  }
  return list;
}

// Needs both names because a category name alone can be ambiguous: "forms" exists in the start tab
// and in the forms tab, and this changes one of them. A tab or category that is not found is
// ignored.
void ZuMainRibbonBuilder::setCategoryEnabled(const QString& p_tab,
                                             const QString& p_category,
                                             bool p_on) {
  ZuRibbonTab* tab = m_ribbon ? m_ribbon->tab(p_tab) : nullptr;
  if (ZuRibbonCategory* category = tab ? tab->category(p_category) : nullptr)
    category->setEnabled(p_on);
}

void ZuMainRibbonBuilder::setCloseDocumentButtonVisible(bool p_visible) {
  if (m_ribbon)
    m_ribbon->closeDocumentButton()->setVisible(p_visible);
}

// Opens the File menu by clicking its button in code, so it takes the same path as a click by the
// user. Does nothing without a ribbon or main button.
void ZuMainRibbonBuilder::showMainMenu(bool p_recently) {
  if (!m_ribbon || !m_ribbon->mainButton())
    return;
  // Has to come before the click: the preselection applies to the next opening of the panel, and
  // the click is that opening.
  if (p_recently)
    m_mainMenu->preselectRecentlyEntry();
  m_ribbon->mainButton()->click();
}

bool ZuMainRibbonBuilder::hasSearchBox() const {
  return m_searchBox != nullptr;
}

// An empty string can mean an empty box or no box at all; hasSearchBox() tells the two apart.
QString ZuMainRibbonBuilder::searchBoxText() const {
  return m_searchBox ? m_searchBox->searchText() : QString();
}

// Has no effect when the ribbon was built without a search box; the same holds for
// focusAndSelectAllSearchBox().
void ZuMainRibbonBuilder::clearAndFocusSearchBox() {
  if (m_searchBox)
    m_searchBox->clearSearchText();
}

void ZuMainRibbonBuilder::focusAndSelectAllSearchBox() {
  if (m_searchBox)
    m_searchBox->focusSearchText();
}

// The menu belongs to the rotate button, so callers must not delete it. It exists as soon as the
// ribbon is built, before the view tab has been shown.
QMenu* ZuMainRibbonBuilder::rotateMenu() const {
  return m_rotateMenu;
}
