#pragma once

#include <QtGlobal>

class DependencyContainer;

// Clears what an account leaves behind when it signs out of its
// organization, before the sign-in page shows: its user, its chat list with
// folders, search and selection, its drafts (texts the server has not taken
// yet stay for its next sign-in) and the pictures fetched with its
// credentials. Its notifications and its unread badge go with its closed
// event queue.
void closeSignedOutAccount(DependencyContainer& container, qint64 organizationId);
