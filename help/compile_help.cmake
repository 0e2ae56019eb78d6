# Runs chmcmd on one help project and installs the compiled file, so that a broken link or
# a missing page fails the build instead of shipping a help file with holes.
#   cmake -DCHMCMD=... -DPROJECT_FILE=.../X.hhp -DSTAGE_DIR=... -DCHM=X.chm -DHELP_DIR=... -P
file(MAKE_DIRECTORY ${STAGE_DIR})
file(REMOVE ${STAGE_DIR}/${CHM})
execute_process(
    COMMAND ${CHMCMD} ${PROJECT_FILE}
    WORKING_DIRECTORY ${STAGE_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "Warning:" OR NOT EXISTS ${STAGE_DIR}/${CHM})
    message(FATAL_ERROR "chmcmd could not compile ${PROJECT_FILE} cleanly:\n${output}${errors}")
endif()
file(COPY_FILE ${STAGE_DIR}/${CHM} ${HELP_DIR}/${CHM})
