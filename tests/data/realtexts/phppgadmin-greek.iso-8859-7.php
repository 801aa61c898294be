<?php

	/*
	 * Greek language file for phpPgAdmin.
	 *
	 * $Id: greek.php,v 0.5 June 2009, Adamantios Diamantidis Exp $
	 */

	// Language and character set
	$lang['applang'] = 'Ελληνικά';
	$lang['appcharset'] = 'iso-8859-7';
	$lang['applocale'] = 'el_GR';
	$lang['appdbencoding'] = 'iso_8859_7';
	$lang['applangdir'] = 'ltr';

	// Welcome  
	$lang['strintro'] = 'Καλώς ήρθατε στο phpPgAdmin.';
	$lang['strppahome'] = 'Αρχική σελίδα phpPgAdmin';
	$lang['strpgsqlhome'] = 'Αρχική σελίδα PostgreSQL';
	$lang['strpgsqlhome_url'] = 'http://www.postgresql.org/';
	$lang['strlocaldocs'] = 'Εγχειρίδια PostgreSQL (τοπικό αντίγραφο)';
	$lang['strreportbug'] = 'Αναφορά ελαττώματος στο phpPgAdmin';
	$lang['strviewfaq'] = 'Συχνές ερωτήσεις (FAQ)';
	$lang['strviewfaq_url'] = 'http://phppgadmin.sourceforge.net/?page=faq';
	
	// Basic strings
	$lang['strlogin'] = 'Είσοδος';
	$lang['strloginfailed'] = 'Αποτυχία εισόδου';
	$lang['strlogindisallowed'] = 'Η είσοδος δεν επιτρέπεται για λόγους ασφαλείας.';
	$lang['strserver'] = 'Διακομιστής';
	$lang['strservers'] = 'Διακομιστές';
	$lang['strintroduction'] = 'Αρχική';
	$lang['strhost'] = 'Κόμβος';
	$lang['strport'] = 'Θύρα';
	$lang['strlogout'] = 'Εξοδος';
	$lang['strowner'] = 'Κάτοχος';
	$lang['straction'] = 'Πράξη';
	$lang['stractions'] = 'Ενέργειες';
	$lang['strname'] = 'Ονομα';
	$lang['strdefinition'] = 'Ορισμός';
	$lang['strproperties'] = 'Ιδιότητες';
	$lang['strbrowse'] = 'Προβολή';
	$lang['strenable'] = 'Ενεργοποίηση';
	$lang['strdisable'] = 'Απενεργοποίηση';
	$lang['strdrop'] = 'Διαγραφή';
	$lang['strdropped'] = 'Διαγράφηκε';
	$lang['strnull'] = 'Κενό';
	$lang['strnotnull'] = 'Να μην είναι κενό';
	$lang['strprev'] = '< Προηγούμενη';
	$lang['strnext'] = 'Επόμενη >';
	$lang['strfirst'] = '<< Πρώτη';
	$lang['strlast'] = 'Τελευταία >>';
	$lang['strfailed'] = 'Απέτυχε';
	$lang['strcreate'] = 'Δημιουργία';
	$lang['strcreated'] = 'Δημιουργήθηκε';
	$lang['strcomment'] = 'Σχόλιο';
	$lang['strlength'] = 'Μήκος';
	$lang['strdefault'] = 'Αρχική τιμή';
	$lang['stralter'] = 'Τροποποίηση';
	$lang['strok'] = 'Εντάξει';
	$lang['strcancel'] = 'Ακυρο';
	$lang['strac'] = 'Ενεργοποίηση Αυτόματης Συμπλήρωσης (AutoComplete)';
	$lang['strsave'] = 'Αποθήκευση';
	$lang['strreset'] = 'Καθαρισμός';
	$lang['strinsert'] = 'Εισαγωγή';
	$lang['strselect'] = 'Επιλογή';
	$lang['strdelete'] = 'Διαγραφή';
	$lang['strupdate'] = 'Ενημέρωση';
	$lang['strreferences'] = 'Σχέσεις';
	$lang['stryes'] = 'Ναι';
	$lang['strno'] = 'Οχι';
	$lang['strtrue'] = 'ΑΛΗΘΕΣ';
	$lang['strfalse'] = 'ΨΕΥΔΕΣ';
	$lang['stredit'] = 'Προσαρμογή';
	$lang['strcolumn'] = 'Στήλη';
	$lang['strcolumns'] = 'Στήλες';
	$lang['strrows'] = 'γραμμές';
	$lang['strrowsaff'] = 'γραμμές επηρεάστηκαν.';
	$lang['strobjects'] = 'αντικείμενα';
	$lang['strback'] = 'Πίσω';
	$lang['strqueryresults'] = 'Αποτελέσματα Ερωτήματος';
	$lang['strshow'] = 'Εμφάνιση';
	$lang['strempty'] = 'Αδειασμα';
	$lang['strlanguage'] = 'Γλώσσα';
	$lang['strencoding'] = 'Κωδικοποίηση';
	$lang['strvalue'] = 'Τιμή';
	$lang['strunique'] = 'Μοναδικό';
	$lang['strprimary'] = 'Πρωτεύον';
	$lang['strexport'] = 'Εξαγωγή';
	$lang['strimport'] = 'Εισαγωγή';
	$lang['strallowednulls'] = 'Επιτρεπόμενοι κενοί χαρακτήρες';
	$lang['strbackslashn'] = '\N';
	$lang['strnull'] = 'κενό';
	$lang['stremptystring'] = 'κενή συμβολοσειρά/κενό πεδίο';
	$lang['strsql'] = 'SQL';
	$lang['stradmin'] = 'Διαχείριση';
	$lang['strvacuum'] = 'Εκκένωση';
	$lang['stranalyze'] = 'Ανάλυση';
	$lang['strclusterindex'] = 'Ομαδοποίηση';
	$lang['strclustered'] = 'Ομαδοποιημένο';
	$lang['strreindex'] = 'Ανανέωση Ευρετηρίου';
	$lang['stradd'] = 'Προσθήκη';
	$lang['strevent'] = 'Ενέργεια';
	$lang['strwhere'] = 'Οπου';
	$lang['strinstead'] = 'Αντί να';
	$lang['strwhen'] = 'Πότε';
	$lang['strformat'] = 'Μορφή δεδομένων';
	$lang['strdata'] = 'Δεδομένα';
	$lang['strconfirm'] = 'Επιβεβαίωση';
	$lang['strexpression'] = 'Εκφραση';
	$lang['strellipsis'] = '...';
	$lang['strseparator'] = ': ';
	$lang['strexpand'] = 'Ανάπτυξη';
	$lang['strcollapse'] = 'Σύμπτυξη';
	$lang['strfind'] = 'Αναζήτηση';
	$lang['stroptions'] = 'Επιλογές';
