/*
 * Reads the start-up activation token from the environment once and keeps it for the life of the
 * process.
 */
#include "app/ActivationToken.h"

#include <cstdlib>

const std::string& StartingActivationToken() {
    static const std::string token = [] {
        for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
            const char* value = std::getenv(name);
            // An empty value counts as missing, so the next name is tried.
            if (value && *value)
                return std::string(value);
        }
        return std::string();
    }();
    return token;
}
