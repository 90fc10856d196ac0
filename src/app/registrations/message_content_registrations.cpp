/*
 * Wires up how message content is turned into HTML and how its media and files are fetched.
 * Downloads run through a chain: a holder made for each lookup uses the one download service,
 * which fetches through the one authorized fetcher. Values that change while the program runs,
 * such as the current server, the list of organizations and the download folder, are passed as
 * functions, so these long-lived objects ask for them when needed instead of keeping what was true
 * at their creation.
 */
#include "app/registrations/message_content_registrations.h"

#include "core/config/app_constants.h"
#include "core/dependency_injection/dependency_container.h"
#include "features/organizations/organizations_cubit.h"
#include "core/widgets/message/message_html_converter.h"
#include "features/download_files/download_files_cubit.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/download_files/download_files_service.h"
#include "core/token_storage/token_storage.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

void registerMessageContent(DependencyContainer& c)
{
    c.registerLazySingleton<MessageHtmlConverter>(
        [](DependencyContainer&) { return std::make_shared<MessageHtmlConverter>(); });
    c.registerLazySingleton<AuthorizedFetcher>([](DependencyContainer& c) {
        auto fetcher = std::make_shared<AuthorizedFetcher>(c.get<TokenStorage>(), [] { return AppConstants::baseUrl(); });
        // Looked up when a picture is fetched: the organizations' holder is
        // built over what the fetcher serves.
        fetcher->setOrganizationBaseUrls([container = &c] {
            // Stays empty when no organizations' holder is registered; looking it up without the
            // check would ask the container for something it has no recipe for.
            QStringList baseUrls;
            if (container->isRegistered<OrganizationsCubit>()) {
                for (const OrganizationEntity& organization : container->get<OrganizationsCubit>()->state().organizations)
                    baseUrls.append(organization.baseUrl);
            }
            return baseUrls;
        });
        return fetcher;
    });
    c.registerLazySingleton<DownloadFilesService>([](DependencyContainer& c) {
        return std::make_shared<DownloadFilesService>(c.get<AuthorizedFetcher>(), [] {
            return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        });
    });
    c.registerFactory<DownloadFilesCubit>([](DependencyContainer& c) {
        // The id and the base URL are read in the same call, so they describe the same
        // organization. fromLocalFile keeps special characters as part of the path: in
        // "/tmp/a#1.pdf" the "#1.pdf" stays in the file name instead of becoming a URL fragment.
        return std::make_shared<DownloadFilesCubit>(
            c.get<DownloadFilesService>(),
            [] {
                return DownloadFilesCubit::Organization{AppConstants::selectedOrganizationIdOrNone(),
                                                        AppConstants::baseUrl()};
            },
            [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    });
}
