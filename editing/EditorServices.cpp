/*
 * Keeps the program's one set of services, made on first call.
 */
#include "editing/EditorServices.h"

EditorServices& EditorServices::shared() {
    static EditorServices services;
    return services;
}
