#pragma once

#include <QLoggingCategory>

// The platform layer's diagnostics: outside programs that are missing, ended or failed.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
