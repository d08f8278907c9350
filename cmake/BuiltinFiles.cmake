# The programs' built-in files, by program: the one list that the data generator (tools/assetgen)
# writes them from and that the programs embed (quellar_embed_files in cmake/Embed.cmake).
# The generator writes each file into <build>/builtin/<program>/, where ".." in a name becomes
# "dotdot" on disk (see tools/assetgen/manifest.h).
set(QUELLAR_BUILTIN_DIR "${CMAKE_BINARY_DIR}/builtin")
set(QUELLAR_BUILTIN_PROGRAMS quellar launcher)
set(QUELLAR_BUILTIN_QUELLAR_NAMES
    glaspoof.wav peeeooop_x.wav laserblast.wav laservr.wav bounce.wav shoot.wav impact.wav
    explosion1.wav explosion2.wav whoosh.wav warning1.wav warning2.wav merge.wav swoof.wav spark.wav
    charge1.wav pwrup.wav burnout.wav timert.wav pooghrr.wav gfx/lp.png gfx/bw.png)
set(QUELLAR_BUILTIN_LAUNCHER_NAMES
    bg.png ../../_quellar/gfx/gui/glowboxleftpart.png ../../_quellar/gfx/gui/glowboxcenterpart.png
    ../../_quellar/gfx/gui/glowboxrightpart.png ../../shared/fonts/vera.ttf)

# quellar_builtin_pairs(<program> <variable>): the program's built-in files as the name/file pairs
# quellar_embed_files takes, each file where the generator writes it.
function(quellar_builtin_pairs program variable)
    string(TOUPPER "${program}" upper)
    set(pairs "")
    foreach(name ${QUELLAR_BUILTIN_${upper}_NAMES})
        string(REPLACE "../" "dotdot/" disk "${name}")
        list(APPEND pairs "${name}" "${QUELLAR_BUILTIN_DIR}/${program}/${disk}")
    endforeach()
    set(${variable} ${pairs} PARENT_SCOPE)
endfunction()
