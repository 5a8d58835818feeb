#include "app/zusettings.h"

namespace {

QVector<ZuSettingsDefault> makeDefaults() {
  const int none = 0;
  const int dialog = ZuSettings::DialogCategory;
  const int restore = ZuSettings::DialogCategory | ZuSettings::RestoreCategory;
  const QVariant unbounded;
  return {
      {QStringLiteral("app/check_for_updates_on_start"), dialog, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("user/custom_username"), restore, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("user/username_type"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(1)},
      {QStringLiteral("language/code"), dialog, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("view/mode/count_max_multi_pages_per_row"), restore, QMetaType::Int, QVariant(2), QVariant(2), QVariant(99)},
      {QStringLiteral("view/page_gap"), restore, QMetaType::Int, QVariant(10), QVariant(1), QVariant(99)},
      {QStringLiteral("view/render_async"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/top_side_main_menu"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/top_side_main_menu_tab_name"), restore, QMetaType::QString, QVariant(QStringLiteral("view")), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/left_side_menu"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/left_side_menu_tab_name"), restore, QMetaType::QString, QVariant(QStringLiteral("pages")), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/right_side_menu"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("view/menu_visibility/right_side_menu_tab_name"), restore, QMetaType::QString, QVariant(QStringLiteral("quick")), unbounded, unbounded},
      {QStringLiteral("view/default_view_mode"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(5)},
      {QStringLiteral("view/default_zoom"), restore, QMetaType::Int, QVariant(1), QVariant(0), QVariant(3)},
      {QStringLiteral("view/text_select_toolbar/enabled"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("view/text_select_toolbar/buttons"), restore, QMetaType::Int, QVariant(449), unbounded, unbounded},
      {QStringLiteral("view/restore_view_where_we_left_off"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("measure/unit"), restore, QMetaType::Int, QVariant(1), QVariant(0), QVariant(5)},
      {QStringLiteral("security/uri_action"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/launch_action"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/named_action"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/goto_action"), restore, QMetaType::Int, QVariant(1), QVariant(0), QVariant(2)},
      {QStringLiteral("security/remote_goto_action"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/reset_form_action"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/javascript"), restore, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("security/ask_before_send_form_doc_mail"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("security/ask_before_submit_form_data_to_url"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("sidemenu/pages/edit_mode_on_by_default"), restore, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("window/maximized"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("window/rel_width"), none, QMetaType::Double, QVariant(0.7), unbounded, unbounded},
      {QStringLiteral("window/rel_height"), none, QMetaType::Double, QVariant(0.7), unbounded, unbounded},
      {QStringLiteral("search/match_whole_words"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("search/match_case"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("search/search_doc_text"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("search/search_annot_text"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("quick_access/cmd_ids"), none, QMetaType::QString, QVariant(QStringLiteral("200102;203000;700;206000;900")), unbounded, unbounded},
      {QStringLiteral("font/extra_font_dirs"), restore, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("msg_overlay/unsupported_feature_reporting/show"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("undo_redo/disabled"), restore, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("undo_redo/global_max_mem_rel_to_ram"), restore, QMetaType::Int, QVariant(25), QVariant(1), QVariant(100)},
      {QStringLiteral("twain/use_64bit"), restore, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("warnings/show_blackening_no_undo_info"), restore, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("doc_history/list"), none, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("print/page_range_type"), none, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("print/custom_page_ranges"), none, QMetaType::QString, QVariant(QStringLiteral("1")), unbounded, unbounded},
      {QStringLiteral("print/page_range_subset"), none, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("print/page_order_reversed"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("print/page_orientation_mode"), none, QMetaType::Int, QVariant(0), QVariant(0), QVariant(2)},
      {QStringLiteral("print/duplex_mode"), none, QMetaType::Int, QVariant(0), QVariant(0), QVariant(3)},
      {QStringLiteral("print/contents"), none, QMetaType::Int, QVariant(7), unbounded, unbounded},
      {QStringLiteral("print/auto_center"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("print/auto_rotate"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("print/area"), none, QMetaType::Int, QVariant(1), QVariant(0), QVariant(2)},
      {QStringLiteral("print/marging_left"), none, QMetaType::Double, QVariant(0.0), QVariant(0.0), unbounded},
      {QStringLiteral("print/marging_right"), none, QMetaType::Double, QVariant(0.0), QVariant(0.0), unbounded},
      {QStringLiteral("print/marging_top"), none, QMetaType::Double, QVariant(0.0), QVariant(0.0), unbounded},
      {QStringLiteral("print/marging_bottom"), none, QMetaType::Double, QVariant(0.0), QVariant(0.0), unbounded},
      {QStringLiteral("print/scale_mode"), none, QMetaType::Int, QVariant(2), QVariant(0), QVariant(3)},
      {QStringLiteral("print/user_scale"), none, QMetaType::Double, QVariant(1.0), QVariant(0.0), unbounded},
      {QStringLiteral("print/copies_interleaved"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("print/printer_name"), none, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("print/paper_size"), none, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("print/resolution"), none, QMetaType::Int, QVariant(-1), unbounded, unbounded},
      {QStringLiteral("print/color_mode"), none, QMetaType::Int, QVariant(-1), unbounded, unbounded},
      {QStringLiteral("landing_page/last_files_visible"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("landing_page/extras_visible"), none, QMetaType::Bool, QVariant(true), unbounded, unbounded},
      {QStringLiteral("extras/pdf_file_size_reducer/profile"), none, QMetaType::QString, QVariant(QStringLiteral("Default")), unbounded, unbounded},
      {QStringLiteral("extras/pdf_file_size_reducer/custom"), none, QMetaType::QByteArray, QVariant(QByteArray()), unbounded, unbounded},
      {QStringLiteral("extras/pdf_file_size_reducer/outdir"), none, QMetaType::QString, QVariant(QStringLiteral("")), unbounded, unbounded},
      {QStringLiteral("extras/pdf_file_size_reducer/in_as_outdir"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
      {QStringLiteral("extras/pdf_file_size_reducer/inplace"), none, QMetaType::Bool, QVariant(false), unbounded, unbounded},
  };
}

}  // namespace

const QVector<ZuSettingsDefault>& ZuSettingsDefaults() {
  static const QVector<ZuSettingsDefault> s_defaults = makeDefaults();
  return s_defaults;
}
