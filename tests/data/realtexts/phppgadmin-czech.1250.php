<?php

	/**
	 * Ceska lokalizace phpPgAdmin-u.
	 * Zalozeno na slovenske lokalizaci. Thx.
	 *                                      libor(at)conet.cz
	 */

	// Language and character set
	$lang['applang'] = 'Èesky';
	$lang['appcharset'] = 'windows-1250';
	$lang['applocale'] = 'cs_CZ';

	// Basic strings
	$lang['strintro'] = 'Vítejte v phpPgAdminu.';
	$lang['strlogin'] = 'Pøihlášení';
	$lang['strloginfailed'] = 'Pøihlášení selhalo';
	$lang['strserver'] = 'Server';
	$lang['strlogout'] = 'Odhlásit';
	$lang['strowner'] = 'Vlastník';
	$lang['straction'] = 'Akce';
	$lang['stractions'] = 'Akce';
	$lang['strname'] = 'Jméno';
	$lang['strdefinition'] = 'Definice';
	$lang['stroperators'] = 'Operátory';
	$lang['straggregates'] = 'Agregáty';
	$lang['strproperties'] = 'Vlastnosti';
	$lang['strbrowse'] = 'Pøehled';
	$lang['strdrop'] = 'Smazat';
	$lang['strdropped'] = 'Smazaný';
	$lang['strnull'] = 'Nulový';
	$lang['strnotnull'] = 'Nenulový';
	$lang['strprev'] = 'Pøedchozí';
	$lang['strnext'] = 'Další';
	$lang['strfailed'] = 'Selhalo';
	$lang['strcreate'] = 'Vytvoøit';
	$lang['strcreated'] = 'Vytvoøené';
	$lang['strcomment'] = 'Komentáø';
	$lang['strlength'] = 'Délka';
	$lang['strdefault'] = 'Pøedvolené';
	$lang['stralter'] = 'Zmìnit';
	$lang['strok'] = 'OK';
	$lang['strcancel'] = 'Storno';
	$lang['strsave'] = 'Uložit';
	$lang['strreset'] = 'Reset';
	$lang['strinsert'] = 'Vložit';
	$lang['strselect'] = 'Vybrat';
	$lang['strdelete'] = 'Smazat';
	$lang['strupdate'] = 'Aktualizovat';
	$lang['strreferences'] = 'Reference';
	$lang['stryes'] = 'Yo';
	$lang['strno'] = 'Ne';
	$lang['stredit'] = 'Upravit';
	$lang['strcolumns'] = 'Sloupce';
	$lang['strrows'] = 'Øádky';
	$lang['strexample'] = 'napø.';
	$lang['strback'] = 'Zpìt';
	$lang['strqueryresults'] = 'Výsledky dotazu';
	$lang['strshow'] = 'Ukázat';
	$lang['strempty'] = 'Vyprázdnit';
	$lang['strlanguage'] = 'Jazyk';
	$lang['strencoding'] = 'Kódovaní';
	$lang['strvalue'] = 'Hodnota';
	$lang['strunique'] = 'Unikátní';
	$lang['strprimary'] = 'Primární';
	$lang['strexport'] = 'Exportovat';
	$lang['strsql'] = 'SQL';
	$lang['strgo'] = 'Vykonej';
	$lang['stradmin'] = 'Admin';
	$lang['strvacuum'] = 'Vacuum';
	$lang['stranalyze'] = 'Analyzovt';
	$lang['strcluster'] = 'Cluster';
	$lang['strreindex'] = 'Reindex';
	$lang['strrun'] = 'Spustit';
	$lang['stradd'] = 'Pøidat';
	$lang['strevent'] = 'Událost';
	$lang['strwhere'] = 'Kde';
	$lang['strinstead'] = 'Udìlat namísto';
	$lang['strwhen'] = 'Když';
	$lang['strformat'] = 'Formát';

	// Error handling
	$lang['strnoframes'] = 'Tato aplikace vyžaduje prohlížec s podporou framù.';
	$lang['strbadconfig'] = 'Your config.inc.php is out of date. You will need to regenerate it from the new config.inc.php-dist.';
	$lang['strnotloaded'] = 'PHP není zakompilováno s podporou PostgreSQL';
	$lang['strbadschema'] = 'Nastaveno špatné schéma.';
	$lang['strbadencoding'] = 'Nastavení kódovaní v databáze selhalo.';
	$lang['strsqlerror'] = 'SQL chyba:';
	$lang['strinstatement'] = 'Ve výrazu:';
	$lang['strinvalidparam'] = 'Chybné parametry skriptu.';
	$lang['strnodata'] = 'Nenalezeny žádné záznamy.';

	// Tables
	$lang['strtable'] = 'Tabulka';
	$lang['strtables'] = 'Tabulky';
	$lang['strshowalltables'] = 'Zobrazit všechny tabulky';
	$lang['strnotables'] = 'Nenalezeny žádné tabulky.';
	$lang['strnotable'] = 'Nenalezena žádná tabulka.';
	$lang['strcreatetable'] = 'Vytvoøit tabulku';
	$lang['strtablename'] = 'Název tabulky';
	$lang['strtableneedsname'] = 'Musíš zadat názov tabulky.';
	$lang['strtableneedsfield'] = 'Musíš zadat aspoò jedno pole.';
	$lang['strtableneedscols'] = 'Tables require a valid number of columns.';
	$lang['strtablecreated'] = 'Tabulka vytvoøená.';
	$lang['strtablecreatedbad'] = 'Tabulka nebola vytvoøená.';
	$lang['strconfdroptable'] = 'Opravdu chceš odstranit tabulku "%s"?';
	$lang['strtabledropped'] = 'Tabulka odstranìná.';
	$lang['strtabledroppedbad'] = 'Tabulka nebyla odstranìná.';
