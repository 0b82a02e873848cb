# Run by the install (cmake --install --strip, the package): strips the
# archive library's ELF part and puts the self-extractor stub back at its end;
# strip by itself would drop what follows the ELF's sections.
# In: VR_FILE (the installed library), VR_SFX_SIZE, VR_STRIP.
if(CMAKE_INSTALL_DO_STRIP)
  file(SIZE "${VR_FILE}" vr_size)
  math(EXPR vr_elf "${vr_size} - ${VR_SFX_SIZE}")
  execute_process(COMMAND head -c ${vr_elf} "${VR_FILE}" OUTPUT_FILE "${VR_FILE}.elf" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND tail -c ${VR_SFX_SIZE} "${VR_FILE}" OUTPUT_FILE "${VR_FILE}.stub" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${VR_STRIP}" --strip-unneeded "${VR_FILE}.elf" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND cat "${VR_FILE}.elf" "${VR_FILE}.stub" OUTPUT_FILE "${VR_FILE}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${VR_FILE}.elf" "${VR_FILE}.stub")
endif()
