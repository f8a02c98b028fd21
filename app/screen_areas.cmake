# The screen areas, each with what only it uses: the device components, the classic home, controllers,
# the security system, schedules, the drawer and settings, the level sensor, LoRa, IR, rules,
# notification and network settings, the dashboard, sharing and internet access, and the installation
# check. Included by app/CMakeLists.txt at this place in its order (the unity batches follow it), so
# paths are relative to app/ as there.

# The device components that the homes, the workspace and the module pages place: the output, input
# and sensor-value tiles, the scene tile and the last-update line, the module title badges, the sensor
# cards with one renderer per sensor kind, the transport row and its glyphs, the connectivity sheet,
# the pending-device panel and the tiles' actions; and the symbols they draw.
target_sources(app_ui PRIVATE
  views/home/components/connectivity_sheet.cpp
  views/home/components/device_card.cpp
  views/home/components/device_link_status.cpp
  views/home/components/last_update_line.cpp
  views/home/components/legacy_sensor_card.cpp
  views/home/components/link_inputs.cpp
  views/home/components/module_title_badges.cpp
  views/home/components/new_device_card.cpp
  views/home/components/pending_enrollment_panel.cpp
  views/home/components/relative_time.cpp
  views/home/components/scene_card.cpp
  views/home/components/sensor_card.cpp
  views/home/components/sensor_renderers.cpp
  views/home/components/tile_actions.cpp
  views/home/components/transport_glyph.cpp
  views/home/module_section_classic.cpp
  views/home/module_section_layout.cpp
  views/home/module_section_redesigned.cpp
  views/home/module_section_v.cpp
  wids/elided_label.cpp)
# The symbols the home's module section, the pending-claim panel and the new-device card draw.
# (water_drop and power_settings_new come with the device components.)
set(IVRA_SECTION_SYMBOLS bolt developer_board cloud_sync wifi_tethering warning)
list(TRANSFORM IVRA_SECTION_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_SECTION_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "section_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_SECTION_SYMBOLS})
qt_add_resources(app_ui "component_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/auto_awesome_motion.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/autorenew.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/cloud.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/cloud_off.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/do_not_disturb_on.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/power_settings_new.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/remove.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/sensors.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/water_drop.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/waves.svg")

# The classic home: the page with its lazy column, its app bar parts (title, inbox bell, cloud
# indicator) and the location scope labels; and the symbol it draws.
target_sources(app_ui PRIVATE
  views/home/home_app_bar.cpp
  views/home/home_location_labels.cpp
  views/home/home_view.cpp
  views/home/lazy_home_body.cpp)
qt_add_resources(app_ui "home_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/location_on.svg")

# Automatic controllers: the list of a module's controllers with its read of an unread list, and the
# controller editor; the symbols they draw beyond the shared ones.
target_sources(app_ui PRIVATE
  acs/ac_edit_v.cpp
  acs/acs_list_support.cpp
  acs/acs_routes.cpp
  acs/acs_v.cpp)
qt_add_resources(app_ui "acs_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/delete.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/refresh.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/save.svg")
# The security system: the arm and disarm control, the zones and keyfobs list with its sheets and
# editor, and the settings; the symbols they draw beyond the shared ones.
target_sources(app_ui PRIVATE
  views/security_system/rf_sensor_card.cpp
  views/security_system/rf_sensor_edit_v.cpp
  views/security_system/rf_sensors_v.cpp
  views/security_system/rf_signals_v.cpp
  views/security_system/security_entries.cpp
  views/security_system/security_entry_sheets.cpp
  views/security_system/security_routes.cpp
  views/security_system/ss_settings_v.cpp
  views/security_system/wss_on_off.cpp)
qt_add_resources(app_ui "security_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/lock_open.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/home-fill.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/shield-fill.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/notifications_active.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/cable.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/radio_button_checked.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/sensors_off.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/block.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/directions_run.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/local_fire_department.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/front_hand.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/touch_app.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/add_circle.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/send.svg")
# Schedules: the module clock judgement, the next-run prediction and the card texts, the schedule
# list's read and the hand-over to the editor; the list screen with its clock strip and cards.
target_sources(app_core PRIVATE
  schedule/device_clock.cpp
  schedule/next_run.cpp
  schedule/sched_edit_link.cpp
  schedule/schedule_texts.cpp)
target_sources(app_ui PRIVATE
  schedule/clock_actions.cpp
  schedule/views/sched_home_v.cpp
  schedule/views/schedule_card.cpp
  schedule/views/schedule_clock_strip.cpp)
# The schedule editor: its sections, the output step editor, the seasonal dialog, the date and time
# picker, and the timeline preview with its compressed axis.
target_sources(app_ui PRIVATE
  schedule/views/d_edit_seasonal_adjust.cpp
  schedule/views/sched_edit_parts.cpp
  schedule/views/sched_edit_steps.cpp
  schedule/views/sched_edit_v.cpp
  schedule/views/sched_edit_when.cpp
  schedule/views/sched_output_edit_v.cpp
  schedule/views/schedule_date_picker.cpp
  schedule/views/schedule_timeline.cpp
  schedule/views/timeline_layout.cpp)
# The side drawer of both homes, the locations manager, the location sheets of a module and of a
# location, the manual-order editor, and their symbols (modules are listed with the workspace's
# picker entries).
target_sources(app_ui PRIVATE
  views/devices/device_list_card.cpp
  views/devices/device_state.cpp
  views/devices/devices_actions.cpp
  views/devices/devices_list.cpp
  views/devices/devices_order.cpp
  views/devices/devices_v.cpp
  views/drawer/drawer_v.cpp
  views/drawer/location_drawer_section.cpp
  views/drawer/privacy_options_sheet.cpp
  views/locations/home_location_assignment.cpp
  views/locations/home_location_manual_order_v.cpp
  views/locations/home_locations_shared.cpp
  views/locations/home_locations_v.cpp
  views/locations/location_modules_sheet.cpp
  views/locations/location_sheet_parts.cpp
  views/locations/reorderable_column.cpp)
# The app's settings, the account screen with its deletion dialog, the app lock's settings row, and
# the update and lock gates around every page.
target_sources(app_ui PRIVATE
  views/app_lock/app_lock_gate.cpp
  views/app_lock/app_lock_settings_section.cpp
  views/app_update/app_update_gate.cpp
  views/app_update/app_update_surfaces.cpp
  views/settings/account_settings_v.cpp
  views/settings/d_delete_account.cpp
  views/settings/language_init_v.cpp
  views/settings/settings_tiles.cpp
  views/settings/settings_v.cpp)
# The update gate's symbols beside the drawer's (whose open_in_new and support_agent it uses too).
set(IVRA_UPDATE_GATE_SYMBOLS update gpp_maybe)
list(TRANSFORM IVRA_UPDATE_GATE_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_UPDATE_GATE_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "update_gate_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_UPDATE_GATE_SYMBOLS})
set(IVRA_DRAWER_SYMBOLS apps brightness_6 brightness_auto delete drag_indicator location_off location_on-fill logout more_vert
  open_in_new policy privacy_tip sort support_agent)
list(TRANSFORM IVRA_DRAWER_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_DRAWER_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "drawer_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_DRAWER_SYMBOLS})
# The level sensor's waveform stream: the frame reader and archive, the stream service the hub hands
# binary messages to, and the installation findings and report (gzip by zlib).
target_sources(app_core PRIVATE
  services/qelvo_findings.cpp
  services/qelvo_frame.cpp
  services/qelvo_report.cpp
  services/qelvo_stream.cpp)
target_link_libraries(app_core PRIVATE ZLIB::ZLIB)

# LoRa: the diagnostics records and client, the overview, the link test and the range screen.
target_sources(app_core PRIVATE
  models/lora_m.cpp
  services/lora_client.cpp)
target_sources(app_ui PRIVATE
  views/lora/lora_link_v.cpp
  views/lora/lora_parts.cpp
  views/lora/lora_range_v.cpp
  views/lora/lora_routes.cpp
  views/lora/lora_texts.cpp
  views/lora/lora_v.cpp)

# IR remotes: learning, sending and holding codes, the remote cards and the AC panel.
target_sources(app_core PRIVATE
  services/ir_catalog.cpp
  services/ir_catalog_service.cpp
  services/ir_sender.cpp)
target_sources(app_ui PRIVATE
  views/ir/ir_ac_options.cpp
  views/ir/ir_name_dialog.cpp
  views/ir/ir_preset_brand_v.cpp
  views/ir/ir_preset_catalog_v.cpp
  views/ir/ir_preset_link.cpp
  views/ir/ir_preset_model_v.cpp
  views/ir/ir_preset_parts.cpp
  views/ir/ir_press_hold.cpp
  views/ir/ir_remote_cards.cpp
  views/ir/ir_remote_layout.cpp
  views/ir/ir_remotes_v.cpp)
set(IVRA_IR_SYMBOLS ac_unit air arrow_downward arrow_forward arrow_upward autorenew dialpad library_add power_settings_new
    radio_button_checked radio_button_unchecked remove send settings_input_antenna sunny undo volume_down volume_off volume_up)
list(TRANSFORM IVRA_IR_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_IR_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "ir_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_IR_SYMBOLS})

# If-then rules: the descriptions of conditions and actions, and the hand-over between the rule
# screens; the rule list, the rule editor, the condition-group editor, the action chooser and the
# action editors.
target_sources(app_core PRIVATE
  iftt/ift_texts.cpp
  iftt/ift_page_link.cpp)

# A module's notification settings: the direct SIM rules over the device calls or the local
# configuration, and the settings screen's state (alert rules over cloud and SIM, members' alerts).
target_sources(app_core PRIVATE
  services/direct_notif_service.cpp
  services/notification_settings_state.cpp
  services/notification_settings_save.cpp)
target_sources(app_ui PRIVATE
  iftt/ift_cond_group.cpp
  iftt/ift_if_parts.cpp
  iftt/ift_if_v.cpp
  iftt/ift_if_v_sections.cpp
  iftt/ift_page_frame.cpp
  iftt/ift_routes.cpp
  iftt/iftt_details_v.cpp
  iftt/iftt_home_v.cpp
  iftt/thens_views/iftt_then_call_v.cpp
  iftt/thens_views/iftt_then_message_v.cpp
  iftt/thens_views/iftt_then_select_type_v.cpp
  iftt/thens_views/iftt_then_switch_v.cpp)

# A module's notification settings: the screen with its cards, the rule editor sheet, the members'
# paid alerts, and the legacy per-user switches.
target_sources(app_ui PRIVATE
  views/notification_settings/alert_rule_card.cpp
  views/notification_settings/alert_rule_editor_sheet.cpp
  views/notification_settings/member_paid_alerts_v.cpp
  views/notification_settings/notification_settings_routes.cpp
  views/notification_settings/notification_settings_v.cpp
  views/notification_settings/notification_settings_v2.cpp)
# A module's network setup (Wi-Fi or hotspot, the network scan, static address), MQTT, Modbus slave
# and SIM users, over its verified local route; the rules of the network forms.
target_sources(app_core PRIVATE
  utils/network_validators.cpp)
target_sources(app_ui PRIVATE
  views/settings/network/modbus_settings_v.cpp
  views/settings/network/module_network_settings_v.cpp
  views/settings/network/mqtt_ev.cpp
  views/settings/network/network_form_parts.cpp
  views/settings/network/network_scan_panel.cpp
  views/settings/network/network_settings_routes.cpp
  views/settings/network/sim_users_v.cpp)
qt_add_resources(app_ui "network_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/network_wifi_1_bar.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/network_wifi_2_bar.svg"
    "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/signal_wifi_0_bar.svg")
# The dashboard style of the classic home: its sections, item tiles, purpose cards and sheets (last,
# so that its files join the unity batches after every other screen's).
target_sources(app_ui PRIVATE
  views/dashboard/dashboard_cards.cpp
  views/dashboard/dashboard_items.cpp
  views/dashboard/dashboard_parts.cpp
  views/dashboard/dashboard_sections.cpp
  views/dashboard/dashboard_sheets.cpp
  views/dashboard/home_dashboard_v.cpp)
# Sharing a module, device invites, the notification inbox and the taps on desktop notifications
# (the freedesktop Notifications service on the session bus).
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_sources(app_core PRIVATE
  services/notification_service.cpp
  services/notification_taps.cpp)
target_link_libraries(app_core PUBLIC Qt6::DBus)
target_sources(app_ui PRIVATE
  views/notification/notification_tap_routes.cpp
  views/notification/notifications_v.cpp
  views/sharing/device_invites_card.cpp
  views/sharing/device_invites_v.cpp
  views/sharing/share_with_v.cpp)
set(IVRA_SHARING_SYMBOLS campaign drive_file_move hourglass key manage_accounts mark_email_unread support_agent)
list(TRANSFORM IVRA_SHARING_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_SHARING_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "sharing_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_SHARING_SYMBOLS})
# A module's internet access with its account-setup status line, and the demo and offline mode
# dialog with the cloud indicator's notices.
target_sources(app_ui PRIVATE
  dialogs/d_special_mode.cpp
  views/cloud_settings/account_setup_status_line.cpp
  views/cloud_settings/cloud_settings_v.cpp
  views/special_mode_actions.cpp)
set(IVRA_CLOUD_SETTINGS_SYMBOLS add_link delete_forever login science)
list(TRANSFORM IVRA_CLOUD_SETTINGS_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_CLOUD_SETTINGS_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "cloud_settings_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_CLOUD_SETTINGS_SYMBOLS})
# The water-level sensor's tank: the desktop's animation setting (read over D-Bus), the settings page
# with its lookup-table editor and signal quality row, the tank gauge and the legacy fill percent.
target_sources(app_core PRIVATE
  platform/animation_setting.cpp)
target_link_libraries(app_core PUBLIC Qt6::DBus)
# Checked conversions and saturating operations between numbers from outside and arithmetic.
target_sources(app_core PRIVATE
  platform/checked_number.cpp)
target_sources(app_ui PRIVATE
  views/qelvo/level_lookup_editor.cpp
  views/qelvo/module_qelvo.cpp
  views/qelvo/qelvo_fields.cpp
  views/qelvo/qelvo_number_text.cpp
  views/qelvo/qelvo_settings_v.cpp
  views/qelvo/qelvo_signal_quality.cpp
  views/qelvo/water_level_gauge.cpp)
qt_add_resources(app_ui "qelvo_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/checklist.svg")
# The live installation check of a level sensor: its feed, page, install guide and alignment help.
target_sources(app_ui PRIVATE
  views/qelvo/qelvo_align_v.cpp
  views/qelvo/qelvo_guide_drawings.cpp
  views/qelvo/qelvo_install_diagrams.cpp
  views/qelvo/qelvo_install_feed.cpp
  views/qelvo/qelvo_install_guide_v.cpp
  views/qelvo/qelvo_install_v.cpp)
# Rows built as they scroll into view and released far out of it (the classic home, the device list,
# the inbox).
target_sources(app_ui PRIVATE wids/lazy_rows.cpp)
# The bounds of text fields and the bounded plain-text editor.
target_sources(app_ui PRIVATE wids/text_bounds.cpp)
set(IVRA_QELVO_SYMBOLS menu_book)
list(TRANSFORM IVRA_QELVO_SYMBOLS PREPEND "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined/")
list(TRANSFORM IVRA_QELVO_SYMBOLS APPEND ".svg")
qt_add_resources(app_ui "qelvo_symbols"
  PREFIX "/icons"
  BASE "${IVRA_NODE_MODULES}/@material-symbols/svg-400/outlined"
  FILES ${IVRA_QELVO_SYMBOLS})
