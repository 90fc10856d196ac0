#pragma once

class DependencyContainer;

// Message HTML conversion, the authorized media fetcher and file downloads.
void registerMessageContent(DependencyContainer& container);
