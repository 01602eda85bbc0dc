set(STANDARD_HEADERS <algorithm> <array> <atomic> <chrono> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <ranges> <set> <span> <string> <thread> <unordered_map> <vector>)
set(QT_HEADERS <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QGroupBox> <QLabel>
    <QLineEdit> <QMenu> <QPointer> <QProgressBar> <QPushButton> <QRadioButton> <QTabWidget> <QTextEdit> <QTimer>
    <QToolButton> <QTreeWidget> <qevent.h>)

# One target for one folder. Its headers are included as "<name>/header.h", through a link that only the
# folder's users have on their include path: an include against the layering does not compile.
function(add_folder name path)
    cmake_parse_arguments(arg "" "" USES ${ARGN})
    set(include_root ${PROJECT_BINARY_DIR}/folders/${name})
    file(MAKE_DIRECTORY ${include_root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${include_root}/${name} SYMBOLIC)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${path}/*.cpp)
    if(sources)
        add_library(${name} OBJECT ${sources})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${include_root})
    target_link_libraries(${name} ${scope} ${arg_USES})
endfunction()

# A folder of src/ that is part of libQEXPGUI. They all share the first one's precompiled Qt headers.
function(add_widget_folder name)
    add_folder(${name} src/${name} ${ARGN})
    get_target_property(type ${name} TYPE)
    if(NOT WIDGET_FOLDERS)
        target_precompile_headers(${name} PRIVATE ${STANDARD_HEADERS} ${QT_HEADERS})
    elseif(type STREQUAL OBJECT_LIBRARY)
        list(GET WIDGET_FOLDERS 0 first)
        target_precompile_headers(${name} REUSE_FROM ${first})
    endif()
    set(WIDGET_FOLDERS ${WIDGET_FOLDERS} ${name} PARENT_SCOPE)
endfunction()

# Links folders into a library that exports what cmake/<name>.map lists.
function(add_shared_library name)
    set(exports ${PROJECT_SOURCE_DIR}/cmake/${name}.map)
    add_library(${name} SHARED)
    target_link_libraries(${name} PUBLIC public_headers PRIVATE ${ARGN})
    # Never unloaded: the library's threads and process-wide state outlive any one call.
    target_link_options(${name} PRIVATE LINKER:--version-script=${exports} LINKER:--no-undefined LINKER:-z,nodelete)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${exports})
endfunction()
