#pragma once

// The C++ types the Halvory QML module knows, declared to it from here (the
// classes themselves carry no QML macros): the type registrar of the module
// registers each under its QML name and writes it into the module's type
// information, which qmllint reads. Singletons read their one instance from
// the engine (see EngineSingleton); holders and models are handed to views,
// never created by QML; records are value types.

#include "app/app.h"
#include "app/organization_list_model.h"
#include "app/page_holders.h"
#include "core/config/app_constants.h"
#include "core/shortcuts/back_layer.h"
#include "core/widgets/emoji/emoji_picker_model.h"
#include "core/utils/web_engine_sandbox.h"
#include "features/auth/auth_cubit.h"
#include "features/auth/external_method_list_model.h"
#include "features/auth/selected_organization_value.h"
#include "features/auth/server_settings_value.h"
#include "features/call/call_cubit.h"
#include "features/call/call_window_layout.h"
#include "features/call/meeting_page_rules.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"
#include "features/chat/conversation_composer.h"
#include "core/widgets/message_input/composer_controller.h"
#include "core/widgets/rounded_image.h"
#include "core/widgets/sight_check.h"
#include "core/widgets/steady_timer.h"
#include "features/corvane_services/corvane_services_cubit.h"
#include "features/corvane_services/service_list_model.h"
#include "features/lk/lk_address_loader.h"
#include "features/messages/channel_members_info_cubit.h"
#include "features/messenger/view/channel_info.h"
#include "features/messenger/view/private_info.h"
#include "features/mentions/mentions_cubit.h"
#include "features/reactions/reactions_cubit.h"
#include "features/starred/starred_cubit.h"
#include "features/download_files/download_files_cubit.h"
#include "features/download_files/download_list_model.h"
#include "features/drafts/draft_list_model.h"
#include "features/drafts/draft_opener.h"
#include "features/drafts/drafts_cubit.h"
#include "features/real_time/real_time_cubit.h"
#include "features/emoji_keyboard/emoji_keyboard_cubit.h"
#include "features/logs/logs_cubit.h"
#include "features/logs/logs_page.h"
#include "features/messages/conversation_opener.h"
#include "features/messages/message_blocks_model.h"
#include "features/messages/message_list_model.h"
#include "features/messages/message_row_actions.h"
#include "features/messages/reaction_chips_model.h"
#include "features/messages/messages_cubit.h"
#include "features/messages/messages_select_cubit.h"
#include "features/messenger/chat_list_model.h"
#include "features/messenger/view/chat_list_row_values.h"
#include "features/messenger/folder_list_model.h"
#include "features/messenger/info_panel_cubit.h"
#include "features/messenger/messenger_cubit.h"
#include "features/messenger/messenger_screen.h"
#include "features/messenger/mute_cubit.h"
#include "features/messenger/pinned_edit_model.h"
#include "features/messenger/topic_list_model.h"
#include "features/messenger/view/dialog_checks.h"
#include "features/messenger/view/folder_deletion.h"
#include "features/messenger/view/folder_dialog_actions.h"
#include "features/messenger/view/popup_placer.h"
#include "features/messenger/view/row_menu_actions.h"
#include "features/authentication/sign_in_form_support.h"
#include "features/profile/profile_cubit.h"
#include "features/profile/profile_preferences.h"
#include "features/settings/settings_cubit.h"
#include "features/update/update_cubit.h"
#include "features/update/version_list_model.h"
#include "features/theme/animated_theme.h"
#include "features/theme/theme_cubit.h"
#include "i18n/translation_provider.h"
#include "navigation/app_router.h"
#include "navigation/app_shell_controller.h"
#include "navigation/app_shell_session.h"
#include "services/authorized_media/media_views.h"
#include "services/video/mpv_player.h"
#include "services/video/mpv_video_item.h"
#include "app/message_dialogs.h"
#include "features/messages/message_readers_model.h"
#include "features/messages/user_card_cache.h"

#include <QQuickFramebufferObject>
#include <QtQml/qqml.h>

// The app-wide holders, the router and the shell, as the root view built them.
struct AppQmlType {
    Q_GADGET
    QML_FOREIGN(App)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
public:
    static App* create(QQmlEngine* engine, QJSEngine*);
};

// Colours, radii and font of the current theme.
struct ThemeQmlType {
    Q_GADGET
    QML_FOREIGN(AnimatedTheme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    static AnimatedTheme* create(QQmlEngine* engine, QJSEngine*);
};

// The theme's colours, read as `Theme.colors.<name>`.
struct ThemeColorsQmlType {
    Q_GADGET
    QML_FOREIGN(ThemeColors)
    QML_NAMED_ELEMENT(ThemeColors)
    QML_UNCREATABLE("Provided by Theme")
};

// The current text table.
struct TextsQmlType {
    Q_GADGET
    QML_FOREIGN(TranslationProvider)
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
public:
    static TranslationProvider* create(QQmlEngine* engine, QJSEngine*);
};

// The process-wide values: one object for every engine.
struct AppConstantsQmlType {
    Q_GADGET
    QML_FOREIGN(AppConstants)
    QML_NAMED_ELEMENT(AppConstants)
    QML_SINGLETON
public:
    static AppConstants* create(QQmlEngine*, QJSEngine*);
};

// The sign-in forms' rules and clipboard: one per engine, owned by it.
struct SignInFormsQmlType {
    Q_GADGET
    QML_FOREIGN(SignInFormSupport)
    QML_NAMED_ELEMENT(SignInForms)
    QML_SINGLETON
public:
    static SignInFormSupport* create(QQmlEngine*, QJSEngine*);
};

struct AuthCubitQmlType {
    Q_GADGET
    QML_FOREIGN(AuthCubit)
    QML_NAMED_ELEMENT(AuthCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ThemeCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ThemeCubit)
    QML_NAMED_ELEMENT(ThemeCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct SettingsCubitQmlType {
    Q_GADGET
    QML_FOREIGN(SettingsCubit)
    QML_NAMED_ELEMENT(SettingsCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct AppRouterQmlType {
    Q_GADGET
    QML_FOREIGN(AppRouter)
    QML_NAMED_ELEMENT(AppRouter)
    QML_UNCREATABLE("Provided by the app")
};

struct AppShellControllerQmlType {
    Q_GADGET
    QML_FOREIGN(AppShellController)
    QML_NAMED_ELEMENT(AppShellController)
    QML_UNCREATABLE("Provided by the app")
};

struct AppShellSessionQmlType {
    Q_GADGET
    QML_FOREIGN(AppShellSession)
    QML_NAMED_ELEMENT(AppShellSession)
    QML_UNCREATABLE("Provided by the app")
};

struct MessengerCubitQmlType {
    Q_GADGET
    QML_FOREIGN(MessengerCubit)
    QML_NAMED_ELEMENT(MessengerCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct InfoPanelCubitQmlType {
    Q_GADGET
    QML_FOREIGN(InfoPanelCubit)
    QML_NAMED_ELEMENT(InfoPanelCubit)
    QML_UNCREATABLE("Provided by the app")
};

// What the right pane shows, read as `OpenedSections.Section.drafts` and so on.
namespace OpenedSectionsQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(OpenedSections)
QML_NAMED_ELEMENT(OpenedSections)
} // namespace OpenedSectionsQmlType

namespace InfoPanelStatusQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(InfoPanel)
QML_NAMED_ELEMENT(InfoPanelStatus)
} // namespace InfoPanelStatusQmlType

// Made by each row menu and dialog for itself.
struct RowMenuActionsQmlType {
    Q_GADGET
    QML_FOREIGN(RowMenuActions)
    QML_NAMED_ELEMENT(RowMenuActions)
};

struct PopupPlacerQmlType {
    Q_GADGET
    QML_FOREIGN(PopupPlacer)
    QML_NAMED_ELEMENT(PopupPlacer)
};

struct PopupPlacementQmlType {
    Q_GADGET
    QML_FOREIGN(PopupPlacement)
    QML_VALUE_TYPE(popupPlacement)
};

struct FolderDialogActionsQmlType {
    Q_GADGET
    QML_FOREIGN(FolderDialogActions)
    QML_NAMED_ELEMENT(FolderDialogActions)
};

struct DialogChecksQmlType {
    Q_GADGET
    QML_FOREIGN(DialogChecks)
    QML_NAMED_ELEMENT(DialogChecks)
};

struct MuteCubitQmlType {
    Q_GADGET
    QML_FOREIGN(MuteCubit)
    QML_NAMED_ELEMENT(MuteCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ChatCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ChatCubit)
    QML_NAMED_ELEMENT(ChatCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ChannelChatCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ChannelChatCubit)
    QML_NAMED_ELEMENT(ChannelChatCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct MessagesCubitQmlType {
    Q_GADGET
    QML_FOREIGN(MessagesCubit)
    QML_NAMED_ELEMENT(MessagesCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct MessagesSelectCubitQmlType {
    Q_GADGET
    QML_FOREIGN(MessagesSelectCubit)
    QML_NAMED_ELEMENT(MessagesSelectCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct EmojiKeyboardCubitQmlType {
    Q_GADGET
    QML_FOREIGN(EmojiKeyboardCubit)
    QML_NAMED_ELEMENT(EmojiKeyboardCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ConversationOpenerQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationOpener)
    QML_NAMED_ELEMENT(ConversationOpener)
    QML_UNCREATABLE("Provided by the app")
};

struct DownloadFilesCubitQmlType {
    Q_GADGET
    QML_FOREIGN(DownloadFilesCubit)
    QML_NAMED_ELEMENT(DownloadFilesCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct CallCubitQmlType {
    Q_GADGET
    QML_FOREIGN(CallCubit)
    QML_NAMED_ELEMENT(CallCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct DraftsCubitQmlType {
    Q_GADGET
    QML_FOREIGN(DraftsCubit)
    QML_NAMED_ELEMENT(DraftsCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct DraftListModelQmlType {
    Q_GADGET
    QML_FOREIGN(DraftListModel)
    QML_NAMED_ELEMENT(DraftListModel)
    QML_UNCREATABLE("Provided by DraftsCubit")
};

struct LogsCubitQmlType {
    Q_GADGET
    QML_FOREIGN(LogsCubit)
    QML_NAMED_ELEMENT(LogsCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct OrganizationListModelQmlType {
    Q_GADGET
    QML_FOREIGN(OrganizationListModel)
    QML_NAMED_ELEMENT(OrganizationListModel)
    QML_UNCREATABLE("Provided by the app")
};

struct ChatListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ChatListModel)
    QML_NAMED_ELEMENT(ChatListModel)
    QML_UNCREATABLE("Provided by MessengerCubit")
};

// Made by the messenger screen: its view-local state.
struct MessengerScreenQmlType {
    Q_GADGET
    QML_FOREIGN(MessengerScreen)
    QML_NAMED_ELEMENT(MessengerScreen)
};

struct FolderListModelQmlType {
    Q_GADGET
    QML_FOREIGN(FolderListModel)
    QML_NAMED_ELEMENT(FolderListModel)
    QML_UNCREATABLE("Provided by MessengerCubit")
};

struct TopicListModelQmlType {
    Q_GADGET
    QML_FOREIGN(TopicListModel)
    QML_NAMED_ELEMENT(TopicListModel)
    QML_UNCREATABLE("Provided by MessengerCubit")
};

struct PinnedEditModelQmlType {
    Q_GADGET
    QML_FOREIGN(PinnedEditModel)
    QML_NAMED_ELEMENT(PinnedEditModel)
    QML_UNCREATABLE("Provided by MessengerCubit")
};

struct ExternalMethodListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ExternalMethodListModel)
    QML_NAMED_ELEMENT(ExternalMethodListModel)
    QML_UNCREATABLE("Provided by AuthCubit")
};

struct ServerSettingsQmlType {
    Q_GADGET
    QML_FOREIGN(ServerSettingsValue)
    QML_VALUE_TYPE(serverSettings)
};

struct SelectedOrganizationQmlType {
    Q_GADGET
    QML_FOREIGN(SelectedOrganizationValue)
    QML_VALUE_TYPE(selectedOrganization)
};

// The image and video views' way to the fetcher, the shared player and the
// viewers' Escape actions.
struct MediaViewsQmlType {
    Q_GADGET
    QML_FOREIGN(MediaViews)
    QML_NAMED_ELEMENT(MediaViews)
    QML_SINGLETON
public:
    static MediaViews* create(QQmlEngine* engine, QJSEngine*);
};

// A preview creates a muted player of its own and disposes it with itself.
struct MpvPlayerQmlType {
    Q_GADGET
    QML_FOREIGN(MpvPlayer)
    QML_NAMED_ELEMENT(MpvPlayer)
};

// The video item's base, so the module's type information reaches QQuickItem.
struct QuickFramebufferObjectQmlType {
    Q_GADGET
    QML_FOREIGN(QQuickFramebufferObject)
    QML_ANONYMOUS
};

struct MpvVideoItemQmlType {
    Q_GADGET
    QML_FOREIGN(MpvVideoItem)
    QML_NAMED_ELEMENT(MpvVideoItem)
};

struct DownloadListModelQmlType {
    Q_GADGET
    QML_FOREIGN(DownloadListModel)
    QML_NAMED_ELEMENT(DownloadListModel)
    QML_UNCREATABLE("Provided by DownloadFilesCubit")
};

struct UpdateCubitQmlType {
    Q_GADGET
    QML_FOREIGN(UpdateCubit)
    QML_NAMED_ELEMENT(UpdateCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct VersionListModelQmlType {
    Q_GADGET
    QML_FOREIGN(VersionListModel)
    QML_NAMED_ELEMENT(VersionListModel)
    QML_UNCREATABLE("Provided by UpdateCubit")
};

struct ProfileCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ProfileCubit)
    QML_NAMED_ELEMENT(ProfileCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ProfilePreferencesQmlType {
    Q_GADGET
    QML_FOREIGN(ProfilePreferences)
    QML_NAMED_ELEMENT(ProfilePreferences)
    QML_UNCREATABLE("Provided by the app")
};

struct LogsPageQmlType {
    Q_GADGET
    QML_FOREIGN(LogsPage)
    QML_NAMED_ELEMENT(LogsPage)
    QML_UNCREATABLE("Provided by the app")
};

struct ConnectionListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ConnectionListModel)
    QML_NAMED_ELEMENT(ConnectionListModel)
    QML_UNCREATABLE("Provided by LogsPage")
};

struct LogHistoryModelQmlType {
    Q_GADGET
    QML_FOREIGN(LogHistoryModel)
    QML_NAMED_ELEMENT(LogHistoryModel)
    QML_UNCREATABLE("Provided by LogsPage")
};

// The composer's text rules; stateless, one per composer.
struct ComposerControllerQmlType {
    Q_GADGET
    QML_FOREIGN(ComposerController)
    QML_NAMED_ELEMENT(ComposerController)
};

struct ComposerEditQmlType {
    Q_GADGET
    QML_FOREIGN(ComposerEdit)
    QML_VALUE_TYPE(composerEdit)
};

// A conversation as the composer sees it; a view makes one over its conversation.
struct ConversationComposerQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationComposer)
    QML_NAMED_ELEMENT(ConversationComposer)
};

struct ComposerUploadListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ComposerUploadListModel)
    QML_NAMED_ELEMENT(ComposerUploadListModel)
    QML_UNCREATABLE("Provided by ConversationComposer")
};

struct EditingAttachmentListModelQmlType {
    Q_GADGET
    QML_FOREIGN(EditingAttachmentListModel)
    QML_NAMED_ELEMENT(EditingAttachmentListModel)
    QML_UNCREATABLE("Provided by ConversationComposer")
};

struct MentionListModelQmlType {
    Q_GADGET
    QML_FOREIGN(MentionListModel)
    QML_NAMED_ELEMENT(MentionListModel)
    QML_UNCREATABLE("Provided by ConversationComposer")
};

// Each emoji picker makes its own list of the emoji it shows.
struct EmojiPickerModelQmlType {
    Q_GADGET
    QML_FOREIGN(EmojiPickerModel)
    QML_NAMED_ELEMENT(EmojiPickerModel)
};
// What a conversation holder offers its message list.
struct ConversationSourceQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationSource)
    QML_NAMED_ELEMENT(ConversationSource)
    QML_UNCREATABLE("Provided by a conversation holder")
};
// The core of an open conversation, as its holder offers it to the message
// list and the composer.
struct ConversationCoreQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationCore)
    QML_NAMED_ELEMENT(ConversationCore)
    QML_UNCREATABLE("Provided by a conversation holder")
};
// A conversation page makes the list of its rows and hands it to MessagesList.
struct MessageListModelQmlType {
    Q_GADGET
    QML_FOREIGN(MessageListModel)
    QML_NAMED_ELEMENT(MessageListModel)
};
// Each message row makes the lists of its body blocks and reaction chips.
struct MessageBlocksModelQmlType {
    Q_GADGET
    QML_FOREIGN(MessageBlocksModel)
    QML_NAMED_ELEMENT(MessageBlocksModel)
};
struct ReactionChipsModelQmlType {
    Q_GADGET
    QML_FOREIGN(ReactionChipsModel)
    QML_NAMED_ELEMENT(ReactionChipsModel)
};
// A message list makes the actions its rows and menu call.
struct MessageRowActionsQmlType {
    Q_GADGET
    QML_FOREIGN(MessageRowActions)
    QML_NAMED_ELEMENT(MessageRowActions)
};

// The call window's geometry, one per window.
struct CallWindowLayoutQmlType {
    Q_GADGET
    QML_FOREIGN(CallWindowLayout)
    QML_NAMED_ELEMENT(CallWindowLayout)
};

// Which addresses the meeting views load and what their pages may use.
struct MeetingPageRulesQmlType {
    Q_GADGET
    QML_FOREIGN(MeetingPageRules)
    QML_NAMED_ELEMENT(MeetingPageRules)
    QML_SINGLETON
public:
    static MeetingPageRules* create(QQmlEngine*, QJSEngine*);
};

// Whether web pages run without the engine's sandbox (a root process).
struct WebEngineSandboxQmlType {
    Q_GADGET
    QML_FOREIGN(WebEngineSandbox)
    QML_NAMED_ELEMENT(WebEngineSandbox)
    QML_SINGLETON
public:
    static WebEngineSandbox* create(QQmlEngine*, QJSEngine*);
};

// The pages' own holders and their lists.
struct PageHoldersQmlType {
    Q_GADGET
    QML_FOREIGN(PageHolders)
    QML_NAMED_ELEMENT(PageHolders)
    QML_UNCREATABLE("Provided by the app")
};

struct ActivityListCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ActivityListCubit)
    QML_NAMED_ELEMENT(ActivityListCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct StarredCubitQmlType {
    Q_GADGET
    QML_FOREIGN(StarredCubit)
    QML_NAMED_ELEMENT(StarredCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct MentionsCubitQmlType {
    Q_GADGET
    QML_FOREIGN(MentionsCubit)
    QML_NAMED_ELEMENT(MentionsCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ReactionsCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ReactionsCubit)
    QML_NAMED_ELEMENT(ReactionsCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct CorvaneServicesCubitQmlType {
    Q_GADGET
    QML_FOREIGN(CorvaneServicesCubit)
    QML_NAMED_ELEMENT(CorvaneServicesCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ServiceListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ServiceListModel)
    QML_NAMED_ELEMENT(ServiceListModel)
    QML_UNCREATABLE("Provided by the app")
};

struct LkAddressLoaderQmlType {
    Q_GADGET
    QML_FOREIGN(LkAddressLoader)
    QML_NAMED_ELEMENT(LkAddressLoader)
    QML_UNCREATABLE("Provided by the app")
};

struct DraftOpenerQmlType {
    Q_GADGET
    QML_FOREIGN(DraftOpener)
    QML_NAMED_ELEMENT(DraftOpener)
    QML_UNCREATABLE("Provided by the app")
};

// The information panel and pages: the members holder is leased from the
// page holders; the two readers are made by the views over the app-wide
// conversation holders.
struct ChannelMembersInfoCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ChannelMembersInfoCubit)
    QML_NAMED_ELEMENT(ChannelMembersInfoCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct MemberListModelQmlType {
    Q_GADGET
    QML_FOREIGN(MemberListModel)
    QML_NAMED_ELEMENT(MemberListModel)
    QML_UNCREATABLE("Provided by ChannelInfo")
};

struct ChannelInfoQmlType {
    Q_GADGET
    QML_FOREIGN(ChannelInfo)
    QML_NAMED_ELEMENT(ChannelInfo)
};

struct PrivateInfoQmlType {
    Q_GADGET
    QML_FOREIGN(PrivateInfo)
    QML_NAMED_ELEMENT(PrivateInfo)
};

// The user a direct conversation's header shows.
struct ChatPartnerQmlType {
    Q_GADGET
    QML_FOREIGN(ChatPartnerValue)
    QML_VALUE_TYPE(chatPartner)
};

// The conversation screens' controllers, made by their views; the pane's
// reading of the messenger holder.
#include "features/channel_chat/channel_chat_screen.h"
#include "features/chat/chat_screen.h"
#include "features/chat/conversation_screen.h"
#include "features/messenger/conversation_pane.h"

struct ConversationScreenQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationScreen)
    QML_NAMED_ELEMENT(ConversationScreen)
    QML_UNCREATABLE("A base of ChatScreen and ChannelChatScreen")
};

struct ChatScreenQmlType {
    Q_GADGET
    QML_FOREIGN(ChatScreen)
    QML_NAMED_ELEMENT(ChatScreen)
};

struct ChannelChatScreenQmlType {
    Q_GADGET
    QML_FOREIGN(ChannelChatScreen)
    QML_NAMED_ELEMENT(ChannelChatScreen)
};

struct ConversationPaneQmlType {
    Q_GADGET
    QML_FOREIGN(ConversationPane)
    QML_NAMED_ELEMENT(ConversationPane)
};

struct MessageDialogsQmlType {
    Q_GADGET
    QML_FOREIGN(MessageDialogs)
    QML_NAMED_ELEMENT(MessageDialogs)
    QML_UNCREATABLE("Provided by the app")
};

struct MessageReadersModelQmlType {
    Q_GADGET
    QML_FOREIGN(MessageReadersModel)
    QML_NAMED_ELEMENT(MessageReadersModel)
    QML_UNCREATABLE("Provided by the app")
};

struct UserCardCacheQmlType {
    Q_GADGET
    QML_FOREIGN(UserCardCache)
    QML_NAMED_ELEMENT(UserCardCache)
    QML_UNCREATABLE("Provided by the app")
};

struct UserCardQmlType {
    Q_GADGET
    QML_FOREIGN(UserCard)
    QML_NAMED_ELEMENT(UserCard)
    QML_UNCREATABLE("Provided by the app")
};

// ---- messenger dialogs: their own holders and the helpers of their views
#include "app/dialog_holders.h"
#include "features/direct_messages/direct_messages_cubit.h"
#include "features/messenger/create_chat_cubit.h"
#include "features/messenger/forward_message_cubit.h"
#include "features/messenger/view/create_channel_actions.h"
#include "features/messenger/view/forward_list_model.h"
#include "features/messenger/view/select_folders_model.h"
#include "features/messenger/view/user_picker_model.h"

struct DialogHoldersQmlType {
    Q_GADGET
    QML_FOREIGN(DialogHolders)
    QML_NAMED_ELEMENT(DialogHolders)
    QML_UNCREATABLE("Provided by the app")
};

struct DirectMessagesCubitQmlType {
    Q_GADGET
    QML_FOREIGN(DirectMessagesCubit)
    QML_NAMED_ELEMENT(DirectMessagesCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct CreateChatCubitQmlType {
    Q_GADGET
    QML_FOREIGN(CreateChatCubit)
    QML_NAMED_ELEMENT(CreateChatCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct ForwardMessageCubitQmlType {
    Q_GADGET
    QML_FOREIGN(ForwardMessageCubit)
    QML_NAMED_ELEMENT(ForwardMessageCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct UserPickerModelQmlType {
    Q_GADGET
    QML_FOREIGN(UserPickerModel)
    QML_NAMED_ELEMENT(UserPickerModel)
};

struct CreateChannelActionsQmlType {
    Q_GADGET
    QML_FOREIGN(CreateChannelActions)
    QML_NAMED_ELEMENT(CreateChannelActions)
};

struct SelectFoldersModelQmlType {
    Q_GADGET
    QML_FOREIGN(SelectFoldersModel)
    QML_NAMED_ELEMENT(SelectFoldersModel)
};

struct ForwardListModelQmlType {
    Q_GADGET
    QML_FOREIGN(ForwardListModel)
    QML_NAMED_ELEMENT(ForwardListModel)
};

struct RealTimeCubitQmlType {
    Q_GADGET
    QML_FOREIGN(RealTimeCubit)
    QML_NAMED_ELEMENT(RealTimeCubit)
    QML_UNCREATABLE("Provided by the app")
};

struct FolderDeletionQmlType {
    Q_GADGET
    QML_FOREIGN(FolderDeletion)
    QML_NAMED_ELEMENT(FolderDeletion)
};

// The values of a chat list row, beneath its view.
struct ChatListRowValuesQmlType {
    Q_GADGET
    QML_FOREIGN(ChatListRowValues)
    QML_NAMED_ELEMENT(ChatListRowValues)
};

// Pictures drawn round without the compatibility graphical effects.
struct RoundedImageQmlType {
    Q_GADGET
    QML_FOREIGN(RoundedImage)
    QML_NAMED_ELEMENT(RoundedImage)
};

// Whether the user can see an item: read marks wait for it.
struct SightCheckQmlType {
    Q_GADGET
    QML_FOREIGN(SightCheck)
    QML_NAMED_ELEMENT(SightCheck)
};

// Something the back keys close: the window's one dispatcher picks it.
struct BackLayerQmlType {
    Q_GADGET
    QML_FOREIGN(BackLayer)
    QML_NAMED_ELEMENT(BackLayer)
};

// A wait in wall-clock time, for waits that begin before the first frame.
struct SteadyTimerQmlType {
    Q_GADGET
    QML_FOREIGN(SteadyTimer)
    QML_NAMED_ELEMENT(SteadyTimer)
};

// The kinds of a chat list row, read as `ChatListRows.Kind.chat` and so on.
namespace ChatListRowsQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ChatListRows)
QML_NAMED_ELEMENT(ChatListRows)
} // namespace ChatListRowsQmlType

// What the personal-account page shows, read as `LkAddress.Kind.ready` and so on.
namespace LkAddressQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(LkAddress)
QML_NAMED_ELEMENT(LkAddress)
} // namespace LkAddressQmlType

// How far the services page's load got, read as `ServicesLoad.Kind.error` and so on.
namespace ServicesLoadQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ServicesLoad)
QML_NAMED_ELEMENT(ServicesLoad)
} // namespace ServicesLoadQmlType
