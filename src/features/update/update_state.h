#pragma once

#include "domain/common/entities/version_config_entity.h"

#include <QString>
#include <optional>

// State of the last index check.
enum class UpdateStatus { initial, loading, success, failure };

// State of an install run.
enum class UpdateOperationStatus { idle, downloading, installing, readyToRestart, failure };

struct UpdateStateChange;

// The self-updater's state. No value equality: every emitted state reaches
// the listeners, even one equal to the last.
struct UpdateState {
    UpdateStatus status = UpdateStatus::initial;
    bool isUpdateRequired = false;
    bool isNewUpdateAvailable = false;
    QString currentVersion;
    QString actualVersion;
    std::optional<QString> errorMessage;
    std::optional<VersionConfigEntity> versionConfigEntity;
    UpdateOperationStatus operationStatus = UpdateOperationStatus::idle;
    qint64 downloadedBytes = 0;
    qint64 totalBytes = 0;
    std::optional<VersionEntryEntity> selectedVersion;
    std::optional<QString> updateError;
    bool isUpdateSecured = false;

    UpdateState copyWith(const UpdateStateChange& change) const;
};

// The fields a copy changes. An unset field keeps the old value; for the
// four nullable fields a set-but-empty value clears it.
struct UpdateStateChange {
    std::optional<UpdateStatus> status;
    std::optional<bool> isUpdateRequired;
    std::optional<bool> isNewUpdateAvailable;
    std::optional<QString> currentVersion;
    std::optional<QString> actualVersion;
    std::optional<std::optional<QString>> errorMessage;
    std::optional<std::optional<VersionConfigEntity>> versionConfigEntity;
    std::optional<UpdateOperationStatus> operationStatus;
    std::optional<qint64> downloadedBytes;
    std::optional<qint64> totalBytes;
    std::optional<std::optional<VersionEntryEntity>> selectedVersion;
    std::optional<std::optional<QString>> updateError;
    std::optional<bool> isUpdateSecured;
};

// A set-but-empty value for a nullable field of UpdateStateChange.
template <typename T>
std::optional<std::optional<T>> cleared()
{
    return std::optional<std::optional<T>>(std::in_place, std::nullopt);
}
