#pragma once

// How the composer shows an attachment.
enum class UploadFileType { Image, File };
